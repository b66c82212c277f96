/*
 * A dialog that edits a grid's layout: which columns show and print, their order, the number of
 * frozen columns, the colours and the footer. FormCreate copies the grid's header and features
 * into a table with one row per column, and the user's edits change only that table and the
 * dialog's own controls. Apply, run by OK, writes it all back to the header and to features_. The
 * frozen count in features_ stays as it was until then, and the table uses it to lock the frozen
 * rows.
 */
#include "framework/ui/controls/selectfields.h"

#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QApplication>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QAbstractItemView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The table's columns. The visible and print cells hold "1" or "0" as text; the last column is
// hidden and holds the grid's logical column index, which ties a row to its column wherever the
// row is moved.
enum { colNo, colTitle, colVisible, colPrint, colIndex };
// Set on the hidden index item: the column's visual position when the dialog opened. It travels
// with the item, so MoveRow can still tell a frozen column after rows have changed places.
constexpr int kVisualRole = Qt::UserRole + 1;

// Frozen rows grey, the rest white (light yellow when current); set/not-set pictures in 2 and 3.
class TColInfoDelegate : public QStyledItemDelegate {
public:
    // Frozen rows are asked for at each paint through a function, so the delegate keeps no copy of
    // the count.
    TColInfoDelegate(QObject* parent, std::function<bool(int)> frozen)
        : QStyledItemDelegate(parent), frozen_(std::move(frozen))
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        // The view hands the same painter to every cell, so pen and brush are put back at the end.
        p->save();
        // The number cell keeps its own colour in frozen rows too.
        const bool frozen = frozen_(index.row()) && index.column() != colNo;
        QColor fill = Qt::white;
        if (index.column() == colNo)
            fill = skin::FromBgr(16513007);
        else if (frozen)
            fill = skin::DisabledFill;
        else if (opt.state & (QStyle::State_Selected | QStyle::State_HasFocus))
            fill = skin::FromBgr(10545660);
        p->fillRect(opt.rect, fill);
        // Frozen cells get a grey line along their bottom and right edges.
        if (frozen) {
            p->setPen(QColor(192, 192, 192));
            p->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
            p->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
        }
        p->setPen(Qt::black);
        const QString text = index.data().toString();
        if (index.column() == colVisible || index.column() == colPrint) {
            // A 13 x 13 box centred across the cell. In a cell 20 px high it starts 2 + (20 - 16)
            // / 2 = 4 px below the top, which leaves 3 px under it.
            const QRect box(opt.rect.center().x() - 6, opt.rect.top() + 2 + (opt.rect.height() - 16) / 2, 13, 13);
            p->setPen(QColor(90, 110, 130));
            p->setBrush(Qt::white);
            p->drawRect(box);
            // The tick is two strokes: down to the low point left of the centre, then up to the
            // right.
            if (text == QLatin1String("1")) {
                p->setPen(QPen(skin::GridFixed, 2));
                p->drawLine(box.left() + 3, box.center().y(), box.center().x() - 1, box.bottom() - 3);
                p->drawLine(box.center().x() - 1, box.bottom() - 3, box.right() - 2, box.top() + 3);
            }
        } else {
            p->drawText(opt.rect.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        }
        p->restore();
    }

private:
    std::function<bool(int)> frozen_;
};

// A swatch is also the store of its colour: SetSwatch puts it in the palette's Window role and
// Swatch reads it from there. Filling the background is what makes that role visible.
QFrame* MakeSwatch(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Box);
    f->setFixedSize(60, 20);
    f->setAutoFillBackground(true);
    return f;
}

}  // namespace

TSelectFieldsForm::TSelectFieldsForm(bool SelectOnly, bool ShowPrint, QAbstractItemView* Grid)
    : TKwCtrlForm(nullptr), selectOnly_(SelectOnly), showPrint_(ShowPrint), grid_(Grid),
      features_(TDBGridEhFeatures::Of(Grid))
{
    // Kept as a replaceable function and set before the controls exist. An invalid colour means
    // the user cancelled, and ChooseColour then leaves the swatch as it was.
    PickColor = [this](const QColor& initial, bool footer) {
        QColorDialog dlg(initial, this);
        dlg.setOption(QColorDialog::DontUseNativeDialog);
        if (footer) {
            // Offers four ready choices for the footer. Qt shares custom colours between all
            // colour dialogs of the application, so they also show in later ones.
            dlg.setCustomColor(0, palette().color(QPalette::Button));
            dlg.setCustomColor(1, skin::FromBgr(12632256));
            dlg.setCustomColor(2, skin::FromBgr(8421504));
            dlg.setCustomColor(3, skin::FromBgr(10789024));
        }
        return dlg.exec() == QDialog::Accepted ? dlg.currentColor() : QColor();
    };
    // The controls must exist before FormCreate fills them.
    setupUi();
    FormCreate();
}

// Builds the two pages, the buttons and the header menu, and connects them at the end. No grid
// data is read here; that is left to FormCreate.
void TSelectFieldsForm::setupUi()
{
    setObjectName(QStringLiteral("SelectFieldsForm"));
    SetCaption(QStringLiteral("布局设置"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientSize(363, 392);
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(4, 4, 4, 4);

    PageControl1 = new TPageControl(Client());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(PageControl1, 1);

    tabField = PageControl1->AddPage(QStringLiteral("字段属性"), QStringLiteral("tabField"));
    auto* fieldLayout = new QVBoxLayout(tabField);
    auto* gridRow = new QHBoxLayout;
    grdColInfo = new QTableWidget(tabField);
    grdColInfo->setObjectName(QStringLiteral("grdColInfo"));
    // Must match the column enum above, hidden index column included.
    grdColInfo->setColumnCount(5);
    grdColInfo->setHorizontalHeaderLabels(
        {QStringLiteral("序号"), QStringLiteral("标题"), QStringLiteral("是否可见"), QStringLiteral("是否打印"), QString()});
    grdColInfo->verticalHeader()->hide();
    grdColInfo->verticalHeader()->setDefaultSectionSize(20);
    // Cells are changed by ToggleCell on a click, never typed into.
    grdColInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdColInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    // The delegate is a child of the table and goes with it.
    grdColInfo->setItemDelegate(new TColInfoDelegate(grdColInfo, [this](int row) { return RowIsFrozen(row); }));
    QPalette gp = grdColInfo->palette();
    gp.setColor(QPalette::Base, Qt::white);
    grdColInfo->setPalette(gp);
    grdColInfo->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section{background:%1;color:white;border:0px;padding:2px;}")
            .arg(skin::FromBgr(11303718).name()));
    gridRow->addWidget(grdColInfo, 1);
    auto* moveCol = new QVBoxLayout;
    btnUp = new QToolButton(tabField);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnUp->setToolTip(QStringLiteral("字段上移"));
    btnUp->setArrowType(Qt::UpArrow);
    btnUp->setAutoRaise(true);
    btnDown = new QToolButton(tabField);
    btnDown->setObjectName(QStringLiteral("btnDown"));
    btnDown->setToolTip(QStringLiteral("字段下移"));
    btnDown->setArrowType(Qt::DownArrow);
    btnDown->setAutoRaise(true);
    moveCol->addStretch();
    moveCol->addWidget(btnUp);
    moveCol->addWidget(btnDown);
    moveCol->addStretch();
    gridRow->addLayout(moveCol);
    fieldLayout->addLayout(gridRow, 1);
    lblInfo = new QLabel(QStringLiteral("提示：右键三、四列标题可全选反选，拖动序号列可以调整行序"), tabField);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    fieldLayout->addWidget(lblInfo);
    ChkSame = new QCheckBox(QStringLiteral("打印字段与显示字段相同"), tabField);
    ChkSame->setObjectName(QStringLiteral("ChkSame"));
    fieldLayout->addWidget(ChkSame);

    tabFontColor = PageControl1->AddPage(QStringLiteral("界面显示"), QStringLiteral("tabFontColor"));
    auto* colourLayout = new QVBoxLayout(tabFontColor);
    auto* basic = new TGroupBox(QStringLiteral("基本设置"), tabFontColor);
    auto* basicGrid = new QGridLayout(basic);
    chkHighLight = new QCheckBox(QStringLiteral("列表隔行高亮显示"), basic);
    chkHighLight->setObjectName(QStringLiteral("chkHighLight"));
    basicGrid->addWidget(chkHighLight, 0, 0, 1, 3);
    basicGrid->addWidget(new QLabel(QStringLiteral("隔行高亮颜色:"), basic), 1, 0);
    pnlEvenRowColor = MakeSwatch(basic, "pnlEvenRowColor");
    basicGrid->addWidget(pnlEvenRowColor, 1, 1);
    btnEvenRowColor = new QPushButton(QStringLiteral("..."), basic);
    btnEvenRowColor->setObjectName(QStringLiteral("btnEvenRowColor"));
    btnEvenRowColor->setFixedWidth(28);
    basicGrid->addWidget(btnEvenRowColor, 1, 2);
    chkShowFooter = new QCheckBox(QStringLiteral("显示汇总信息行"), basic);
    chkShowFooter->setObjectName(QStringLiteral("chkShowFooter"));
    basicGrid->addWidget(chkShowFooter, 2, 0, 1, 3);
    basicGrid->addWidget(new QLabel(QStringLiteral("汇总行背景色:"), basic), 3, 0);
    pnlFooterBackColor = MakeSwatch(basic, "pnlFooterBackColor");
    basicGrid->addWidget(pnlFooterBackColor, 3, 1);
    btnFooterBackColor = new QPushButton(QStringLiteral("..."), basic);
    btnFooterBackColor->setObjectName(QStringLiteral("btnFooterBackColor"));
    btnFooterBackColor->setFixedWidth(28);
    basicGrid->addWidget(btnFooterBackColor, 3, 2);
    basicGrid->addWidget(new QLabel(QStringLiteral("固定列数:"), basic), 4, 0);
    UpDownFrozen = new QSpinBox(basic);
    UpDownFrozen->setObjectName(QStringLiteral("UpDownFrozen"));
    UpDownFrozen->setMinimum(0);
    UpDownFrozen->setWrapping(false);
    // The spin box's own inner editor, not a second control: Apply reads the frozen count from its
    // text.
    EdtFrozenColNum = UpDownFrozen->findChild<QLineEdit*>();
    EdtFrozenColNum->setObjectName(QStringLiteral("EdtFrozenColNum"));
    EdtFrozenColNum->setMaxLength(4);
    basicGrid->addWidget(UpDownFrozen, 4, 1);
    colourLayout->addWidget(basic);
    auto* extended = new TGroupBox(QStringLiteral("扩展设置"), tabFontColor);
    auto* extGrid = new QGridLayout(extended);
    extGrid->addWidget(new QLabel(QStringLiteral("表格背景颜色:"), extended), 0, 0);
    PnlColor = MakeSwatch(extended, "PnlColor");
    extGrid->addWidget(PnlColor, 0, 1);
    BtnColor = new QPushButton(QStringLiteral("..."), extended);
    BtnColor->setObjectName(QStringLiteral("BtnColor"));
    BtnColor->setFixedWidth(28);
    extGrid->addWidget(BtnColor, 0, 2);
    colourLayout->addWidget(extended);
    auto* preview = new TGroupBox(QStringLiteral("预览"), tabFontColor);
    auto* previewLayout = new QVBoxLayout(preview);
    pnlPreviewFront = new QFrame(preview);
    pnlPreviewFront->setObjectName(QStringLiteral("pnlPreviewFront"));
    pnlPreviewFront->setAutoFillBackground(true);
    pnlPreviewFront->setFixedHeight(44);
    imgHighLight = new QLabel(QStringLiteral("行情 600000 浦发银行 10.50"), pnlPreviewFront);
    imgHighLight->setObjectName(QStringLiteral("imgHighLight"));
    imgHighLight->setAlignment(Qt::AlignCenter);
    imgHighLight->setAutoFillBackground(true);
    BvlFrozeColNum = new QFrame(pnlPreviewFront);
    BvlFrozeColNum->setObjectName(QStringLiteral("BvlFrozeColNum"));
    BvlFrozeColNum->setFrameShape(QFrame::VLine);
    BvlFrozeColNum->setFrameShadow(QFrame::Sunken);
    previewLayout->addWidget(pnlPreviewFront);
    pblPreviewFooter = new QLabel(QStringLiteral("汇总信息"), preview);
    pblPreviewFooter->setObjectName(QStringLiteral("pblPreviewFooter"));
    pblPreviewFooter->setAlignment(Qt::AlignCenter);
    pblPreviewFooter->setAutoFillBackground(true);
    pblPreviewFooter->setFixedHeight(20);
    previewLayout->addWidget(pblPreviewFooter);
    colourLayout->addWidget(preview);
    colourLayout->addStretch();

    auto* buttons = new QHBoxLayout;
    pnlHint = new QWidget(Client());
    pnlHint->setObjectName(QStringLiteral("pnlHint"));
    buttons->addWidget(pnlHint, 1);
    btnOk = new TKwButton(QStringLiteral("确定"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetModalResult(mrOk);
    btnOk->setDefault(true);
    btnCancel = new TKwButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetModalResult(mrCancel);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    QAction* allNo = PopupMenu->addAction(QStringLiteral("全部【否】"));
    allNo->setObjectName(QStringLiteral("mnuAllNo"));
    QAction* allYes = PopupMenu->addAction(QStringLiteral("全部【是】"));
    allYes->setObjectName(QStringLiteral("mnuAllYes"));
    PopupMenu->addSeparator();
    QAction* reverse = PopupMenu->addAction(QStringLiteral("反选所有字段"));
    reverse->setObjectName(QStringLiteral("mnuReverseSelect"));

    // The menu serves both flag columns; menuColumn_ tells which header it was opened on.
    connect(allNo, &QAction::triggered, this, [this] { SetAll(menuColumn_, false); });
    connect(allYes, &QAction::triggered, this, [this] { SetAll(menuColumn_, true); });
    connect(reverse, &QAction::triggered, this, [this] { ReverseAll(menuColumn_); });
    grdColInfo->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdColInfo->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int col = grdColInfo->horizontalHeader()->logicalIndexAt(at);
        // Only the two flag columns have a menu; the number and title headers, and the space past
        // the last column, give none.
        if (col != colVisible && col != colPrint)
            return;
        // Stored because popup returns at once and the chosen action arrives later.
        menuColumn_ = col;
        PopupMenu->popup(grdColInfo->horizontalHeader()->mapToGlobal(at));
    });
    // The signal gives row then column, ToggleCell takes column then row.
    connect(grdColInfo, &QTableWidget::cellClicked, this, [this](int row, int col) { ToggleCell(col, row); });
    // Mouse and wheel events go to the viewport of a scroll area, so the filter must sit there and
    // not on the table.
    grdColInfo->viewport()->installEventFilter(this);
    // Uses clicked and not toggled, so that setChecked in FormCreate does not overwrite the print
    // cells. Ticking copies the visible flags over the print flags; unticking leaves the cells as
    // they are.
    connect(ChkSame, &QCheckBox::clicked, this, [this] {
        if (!ChkSame->isChecked())
            return;
        for (int r = 0; r < RowCount(); ++r)
            grdColInfo->item(r, colPrint)->setText(Cell(colVisible, r));
        grdColInfo->viewport()->update();
    });
    connect(btnUp, &QToolButton::clicked, this, [this] { MoveRow(grdColInfo->currentRow(), true); });
    connect(btnDown, &QToolButton::clicked, this, [this] { MoveRow(grdColInfo->currentRow(), false); });
    connect(btnEvenRowColor, &QPushButton::clicked, this, [this] { ChooseColour(pnlEvenRowColor, false); });
    connect(btnFooterBackColor, &QPushButton::clicked, this, [this] { ChooseColour(pnlFooterBackColor, true); });
    connect(BtnColor, &QPushButton::clicked, this, [this] { ChooseColour(PnlColor, false); });
    // Here toggled is wanted: the preview must follow setChecked from code as well as the user's
    // clicks.
    for (QCheckBox* c : {chkHighLight, chkShowFooter})
        connect(c, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    connect(UpDownFrozen, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
    // An emptied field counts as 0.
    connect(EdtFrozenColNum, &QLineEdit::editingFinished, this, [this] {
        if (EdtFrozenColNum->text().trimmed().isEmpty())
            UpDownFrozen->setValue(0);
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) { pnlHint->setVisible(page == 0); });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // Applied before the dialog closes, while the table still holds the edits.
        Apply();
        done(mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Fills the dialog from the grid and its features. The row order is the grid's visual order,
// hidden columns included, so that they can be switched on again.
void TSelectFieldsForm::FormCreate()
{
    if (selectOnly_) {
        SetCaption(QStringLiteral("字段选择"));
        PageControl1->tabBar()->hide();
        // Hiding the tab bar alone would leave the second page within reach of the keyboard.
        PageControl1->setTabEnabled(1, false);
    }
    const int frozen = features_->FrozenCols;
    QHeaderView* header = GridHeader(grid_);
    QList<int> rows;  // logical columns in order
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        // Columns not open to selection get no row, so a row number need not equal the column's
        // visual position.
        if (GridColumnSelectVisible(grid_, logical))
            rows << logical;
    }
    grdColInfo->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const int logical = rows.at(r);
        const QString vis = header->isSectionHidden(logical) ? QStringLiteral("0") : QStringLiteral("1");
        // When the print column is not shown, these cells still carry the grid's own flags and
        // Apply writes them back as they were read.
        QString print = GridColumnPrintVisible(grid_, logical) ? QStringLiteral("1") : QStringLiteral("0");
        // Printing as shown is the dialog's view only: the grid keeps its flags until OK.
        if (showPrint_ && features_->PrintSameAsVisible)
            print = vis;
        // For the third row, logical column 5, shown but not printed, the cells are "3", the
        // title, "1", "0", "5".
        const QString cells[5] = {QString::number(r + 1), grid_->model()->headerData(logical, Qt::Horizontal).toString(),
                                  vis, print, QString::number(logical)};
        for (int c = 0; c < 5; ++c)
            grdColInfo->setItem(r, c, new QTableWidgetItem(cells[c]));
        grdColInfo->item(r, colIndex)->setData(kVisualRole, header->visualIndex(logical));
    }
    grdColInfo->setColumnWidth(colNo, 40);
    grdColInfo->setColumnWidth(colTitle, showPrint_ ? 120 : 180);
    grdColInfo->setColumnWidth(colVisible, 60);
    grdColInfo->setColumnWidth(colPrint, 60);
    grdColInfo->setColumnHidden(colIndex, true);
    grdColInfo->setColumnHidden(colPrint, !showPrint_);
    if (!showPrint_)
        lblInfo->setText(QStringLiteral("提示：右键第三列标题可全选反选，拖动序号列可以调整行序"));
    ChkSame->setVisible(showPrint_);
    ChkSame->setChecked(showPrint_ && features_->PrintSameAsVisible);
    // At least one column must stay free to scroll: 8 rows allow 0 to 7. The maximum is set before
    // the value because the spin box cuts the value to its range.
    UpDownFrozen->setMaximum(qMax(0, int(rows.size()) - 1));
    UpDownFrozen->setValue(frozen);
    // SetSwatch also redraws the preview, so the preview runs several times while loading; the
    // last call below sees all values.
    SetSwatch(pnlEvenRowColor, features_->EvenRowColor);
    chkHighLight->setChecked(features_->HighLightEnabled);
    chkShowFooter->setChecked(features_->FooterRowCount > 0);
    SetSwatch(pnlFooterBackColor, features_->FooterColor);
    SetSwatch(PnlColor, features_->Color);
    PageControl1->setCurrentIndex(0);
    UpdatePreview();
}

int TSelectFieldsForm::RowCount() const
{
    return grdColInfo->rowCount();
}

// A missing item reads as an empty string, which counts as not set.
QString TSelectFieldsForm::Cell(int col, int row) const
{
    const QTableWidgetItem* it = grdColInfo->item(row, col);
    return it ? it->text() : QString();
}

// Goes by the row's present place. MoveRow keeps the frozen rows where they are, so the first
// FrozenCols rows stay the locked ones.
bool TSelectFieldsForm::RowIsFrozen(int row) const
{
    return row >= 0 && row < features_->FrozenCols;
}

// Clicks on the number or title column and on frozen rows do nothing.
void TSelectFieldsForm::ToggleCell(int col, int row)
{
    if ((col != colVisible && col != colPrint) || row < 0 || row >= RowCount() || RowIsFrozen(row))
        return;
    const QString now = Cell(col, row) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
    grdColInfo->item(row, col)->setText(now);
    // With equal flags wanted, the other flag column takes the same value, whichever of the two
    // was clicked.
    if (ChkSame->isChecked())
        grdColInfo->item(row, col == colVisible ? colPrint : colVisible)->setText(now);
    grdColInfo->viewport()->update();
}

// Asks before it overwrites the column, with a question for each of the four cases; a no changes
// nothing.
void TSelectFieldsForm::SetAll(int col, bool on)
{
    if (col != colVisible && col != colPrint)
        return;
    const QString question = on ? (col == colVisible ? QStringLiteral("设置全部字段为可见吗？")
                                                     : QStringLiteral("设置全部字段为打印吗？"))
                                : (col == colVisible ? QStringLiteral("设置全部字段为不可见吗？")
                                                     : QStringLiteral("设置全部字段为不打印吗？"));
    if (!ShowYesNoBox(1, question, on ? QStringLiteral("全选") : QStringLiteral("全不选")))
        return;
    for (int r = 0; r < RowCount(); ++r) {
        grdColInfo->item(r, col)->setText(on ? QStringLiteral("1") : QStringLiteral("0"));
        if (ChkSame->isChecked())
            grdColInfo->item(r, col == colVisible ? colPrint : colVisible)
                ->setText(on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    grdColInfo->viewport()->update();
}

// Flips each row on its own: 1, 0, 1 becomes 0, 1, 0. With ChkSame ticked the other column takes
// the new value and is not flipped itself, so both end up equal.
void TSelectFieldsForm::ReverseAll(int col)
{
    if (col != colVisible && col != colPrint)
        return;
    if (!ShowYesNoBox(1, QStringLiteral("反选设置全部字段吗？"), QStringLiteral("全选")))
        return;
    for (int r = 0; r < RowCount(); ++r) {
        const QString now = Cell(col, r) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
        grdColInfo->item(r, col)->setText(now);
        if (ChkSame->isChecked())
            grdColInfo->item(r, col == colVisible ? colPrint : colVisible)->setText(now);
    }
    grdColInfo->viewport()->update();
}

// Swaps a row with its neighbour and returns false when it may not move, which ends the drag loop
// in eventFilter. With no current row, -1, it refuses too, so the arrow buttons need no check.
bool TSelectFieldsForm::MoveRow(int row, bool up)
{
    const int other = up ? row - 1 : row + 1;
    if (row < 0 || other < 0 || other >= RowCount())
        return false;
    const int frozen = features_->FrozenCols;
    const auto frozenRow = [&](int r) {
        // Tests the position stored at load, not the row number. With 2 frozen columns, positions
        // 0 and 1 do not move, and the row at position 2 cannot go up past them.
        return frozen > 0 && grdColInfo->item(r, colIndex)->data(kVisualRole).toInt() < frozen;
    };
    if (frozenRow(row) || (up && frozenRow(other)))
        return false;
    grdColInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Starts at the title: the number cells stay put, so they go on counting 1, 2, 3 from the top.
    for (int c = colTitle; c <= colIndex; ++c) {
        // Items must be taken out first, since a table refuses an item that it already owns.
        QTableWidgetItem* a = grdColInfo->takeItem(row, c);
        QTableWidgetItem* b = grdColInfo->takeItem(other, c);
        grdColInfo->setItem(row, c, b);
        grdColInfo->setItem(other, c, a);
    }
    // The current cell follows the moved row, so pressing the same arrow button again moves the
    // same row on.
    grdColInfo->setCurrentCell(other, grdColInfo->currentColumn() < 0 ? colTitle : grdColInfo->currentColumn());
    return true;
}

// Writes the table back in two passes, first the flags and then the order, and after that the
// frozen count, colours and footer.
void TSelectFieldsForm::Apply()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TKwDataSet* ds = nullptr;
    // Grids on another kind of model have no data set here, and the update bracket is then left
    // out.
    if (auto* m = qobject_cast<TKwDataSetModel*>(grid_->model()))
        ds = m->DataSet();
    if (ds)
        ds->BeginUpdate();
    // Kept so that the catch below can put it back.
    const int frozen = features_->FrozenCols;
    features_->PrintSameAsVisible = ChkSame->isChecked();
    // No column counts as frozen while sections are hidden and moved; the new count is set once
    // the order stands.
    features_->FrozenCols = 0;
    QHeaderView* header = GridHeader(grid_);
    try {
        QStringList names;
        for (int r = 0; r < RowCount(); ++r) {
            // The hidden cell leads to the right section however the rows were moved.
            const int logical = Cell(colIndex, r).toInt();
            if (logical < 0 || logical >= header->count())
                continue;
            header->setSectionHidden(logical, Cell(colVisible, r) != QLatin1String("1"));
            const QString name = GridFieldName(grid_, logical);
            features_->SetPrintVisible(name, Cell(colPrint, r) == QLatin1String("1"));
            names << name;
        }
        // Columns are found again by field name: titles may repeat, names do not.
        for (int i = 0; i < names.size(); ++i)
            for (int logical = 0; logical < header->count(); ++logical)
                if (GridFieldName(grid_, logical).compare(names.at(i), Qt::CaseInsensitive) == 0) {
                    // Moving a section changes its visual place, not its logical index. Going from
                    // left to right, places before i are already final and are not disturbed: to
                    // turn A B C D into C A B D, C goes from 2 to 0 and the rest already fit.
                    // Columns without a row end up behind the listed ones.
                    header->moveSection(header->visualIndex(logical), i);
                    break;
                }
        if (ds)
            ds->EndUpdate();
        // Counted after the new flags are set, so the frozen limit fits the grid as it will be
        // shown.
        int visible = 0;
        for (int logical = 0; logical < header->count(); ++logical)
            visible += header->isSectionHidden(logical) ? 0 : 1;
        bool ok = false;
        const int wanted = EdtFrozenColNum->text().trimmed().toInt(&ok);
        // Must be less than the number of visible columns, or nothing is frozen: with 8 visible, 7
        // is taken and 8 gives 0. Text that is not a number gives 0 as well.
        features_->FrozenCols = ok && wanted < visible ? wanted : 0;
    } catch (...) {
        features_->FrozenCols = frozen;
        // The error may come before or after the EndUpdate above, so it is called only if the
        // update is still open.
        if (ds && ds->IsUpdating())
            ds->EndUpdate();
        // Override cursors stack, so the one set at the start has to be taken off before the error
        // leaves.
        QApplication::restoreOverrideCursor();
        throw;
    }
    features_->EvenRowColor = Swatch(pnlEvenRowColor);
    features_->HighLightEnabled = chkHighLight->isChecked();
    features_->Color = Swatch(PnlColor);
    features_->FooterColor = Swatch(pnlFooterBackColor);
    // The dialog knows only footer or no footer, so a larger row count becomes 1.
    features_->FooterRowCount = chkShowFooter->isChecked() ? 1 : 0;
    // The fields above only hold the values; these calls bring them to the grid.
    features_->ApplyColours();
    features_->ApplyFrozenCols();
    features_->ApplyFooter();
    QApplication::restoreOverrideCursor();
}

// Rows are dragged by their number cell; frozen rows neither move nor are passed.
bool TSelectFieldsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdColInfo->viewport()) {
        // After a wheel turn whole rows are selected; a click returns to single cells.
        if (event->type() == QEvent::Wheel)
            grdColInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
        if (event->type() == QEvent::MouseButtonPress)
            grdColInfo->setSelectionBehavior(QAbstractItemView::SelectItems);
        if (event->type() == QEvent::MouseButtonPress) {
            const QModelIndex at = grdColInfo->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // Remembers the row a drag starts from; -1 means that no drag is under way.
            dragRow_ = at.isValid() && at.column() == colNo && !RowIsFrozen(at.row()) ? at.row() : -1;
        } else if (event->type() == QEvent::MouseButtonRelease && dragRow_ >= 0) {
            const QModelIndex at = grdColInfo->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            int row = dragRow_;
            // Cleared before moving, so each press serves one drop.
            dragRow_ = -1;
            // A drop outside the rows, on the same row or on a frozen row moves nothing.
            if (at.isValid() && at.row() != row && !RowIsFrozen(at.row())) {
                const bool up = at.row() < row;
                // Goes one neighbour at a time, so the rows between keep their order. From row 5
                // to row 2 takes three swaps, and rows 2 to 4 each slip down by one. A refused
                // step ends the move where it stands.
                while (row != at.row() && MoveRow(row, up))
                    row += up ? -1 : 1;
                // The release that ended a drag is not passed on to the table.
                return true;
            }
        }
    }
    return TKwCtrlForm::eventFilter(watched, event);
}

void TSelectFieldsForm::SetSwatch(QFrame* swatch, const QColor& c)
{
    QPalette pal = swatch->palette();
    pal.setColor(QPalette::Window, c);
    swatch->setPalette(pal);
    UpdatePreview();
}

QColor TSelectFieldsForm::Swatch(const QFrame* swatch) const
{
    return swatch->palette().color(QPalette::Window);
}

// The footer flag only decides whether the ready footer colours are offered.
void TSelectFieldsForm::ChooseColour(QFrame* swatch, bool footer)
{
    const QColor c = PickColor ? PickColor(Swatch(swatch), footer) : QColor();
    if (c.isValid())
        SetSwatch(swatch, c);
}

// Redraws the sample from the controls alone; neither the grid nor features_ is read for its
// colours.
void TSelectFieldsForm::UpdatePreview()
{
    if (!pnlPreviewFront || !imgHighLight || !pblPreviewFooter)
        return;
    const QColor gridColour = Swatch(PnlColor);
    QPalette front = pnlPreviewFront->palette();
    front.setColor(QPalette::Window, gridColour);
    pnlPreviewFront->setPalette(front);
    QPalette row = imgHighLight->palette();
    // Without row highlighting the sample row takes the grid colour and merges with its
    // background.
    row.setColor(QPalette::Window, chkHighLight->isChecked() ? Swatch(pnlEvenRowColor) : gridColour);
    imgHighLight->setPalette(row);
    const int w = qMax(1, pnlPreviewFront->width());
    imgHighLight->setGeometry(0, (pnlPreviewFront->height() - imgHighLight->sizeHint().height() - 2) / 2, w,
                              imgHighLight->sizeHint().height() + 2);
    // At least 1, as this is the divisor below and the table may have no rows.
    const int rows = qMax(1, RowCount());
    // Places the line in proportion to the frozen share of the rows: 2 of 8 on a width of 320
    // gives 2 * 320 / 8 = 80. At 0 the line is hidden.
    BvlFrozeColNum->setGeometry(UpDownFrozen->value() * w / rows, 0, 2, pnlPreviewFront->height());
    BvlFrozeColNum->setVisible(UpDownFrozen->value() > 0);
    QPalette foot = pblPreviewFooter->palette();
    foot.setColor(QPalette::Window, chkShowFooter->isChecked() ? Swatch(pnlFooterBackColor) : gridColour);
    pblPreviewFooter->setPalette(foot);
    // The label is emptied and not hidden, so the page does not shift when the footer is switched.
    pblPreviewFooter->setText(chkShowFooter->isChecked() ? QStringLiteral("汇总信息") : QString());
}
