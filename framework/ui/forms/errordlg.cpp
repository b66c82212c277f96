/*
 * Builds a modal confirmation dialog around a grid of text rows and reports whether it ended with
 * mrOk. ShowErrorDlg parses typed columns, adds up the number columns and can show the sums in a
 * painted footer row; ShowErrorList stores its arguments in the dialog and lets ShowPre fill plain
 * text columns. Both size the window through SetGridHeight, which needs the client width and the
 * footer's visibility settled first. While the dialog runs, a timer may close it with mrCancel,
 * and an event filter on the grid's viewport shows cut-off texts as hints.
 */
#include "framework/ui/forms/errordlg.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <memory>

namespace {

enum class ColumnKind { Text, Integer, Float };

// One column of the spec, written "title|width|align|sum-type", with columns parted by "^". For
// example "Amount|80|2|1-0" is a right-aligned float column, 80 pixels wide, with a sum in the
// footer. The width stays text here and is checked later by StrToIntStrict.
struct ColumnSpecPart {
    QString title;
    QString width;
    int align = 1;
    ColumnKind kind = ColumnKind::Text;
    bool sum = false;
    bool emptyCells = false;  // a number kind T other than 0 or 1
};

// An empty column list is one text column as wide as the list.
QList<ColumnSpecPart> ParseSpec(const QString& spec, int listWidth = 0)
{
    QList<ColumnSpecPart> columns;
    if (spec.trimmed().isEmpty()) {
        ColumnSpecPart c;
        // The 4 pixels taken off keep the column inside the list: 600 gives 596. The floor of 1
        // keeps the width positive when no list width is passed.
        c.width = QString::number(std::max(listWidth - 4, 1));
        c.align = 1;
        columns << c;
        return columns;
    }
    for (const QString& descriptor : spec.split(QLatin1Char('^'))) {
        const QStringList parts = descriptor.split(QLatin1Char('|'));
        ColumnSpecPart c;
        c.title = parts.value(0);
        c.width = parts.value(1);
        // A missing or unreadable alignment becomes 0, which AlignmentOf treats as left. Missing
        // parts of a descriptor come back from value() as empty strings, so a short descriptor is
        // accepted.
        c.align = parts.value(2).trimmed().toInt();
        const QString kind = parts.value(3).trimmed();
        // Without a fourth part the column stays Text. Once there is one, the column is a number
        // column, and anything but type 1 is Float: "1-1" is a summed integer, "0-0" a plain
        // float, and "1" alone a summed float.
        if (!kind.isEmpty()) {
            const QStringList st = kind.split(QLatin1Char('-'));
            c.sum = st.value(0).trimmed() == QLatin1String("1");
            const QString t = st.value(1).trimmed();
            c.kind = t == QLatin1String("1") ? ColumnKind::Integer : ColumnKind::Float;
            c.emptyCells = !t.isEmpty() && t != QLatin1String("0") && t != QLatin1String("1");
        }
        columns << c;
    }
    return columns;
}

// Raises KwError for empty text and for anything else that is not a whole number, where a plain
// toInt would quietly give 0. Surrounding blanks are allowed.
int StrToIntStrict(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw KwError(QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value"));
    return v;
}

Qt::Alignment AlignmentOf(int align)
{
    switch (align) {
    case 2:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 3:
        return Qt::AlignCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Summed cells and their footer total both go through here, so the figures in one column read
// alike.
QString FormatNumber(double v, ColumnKind kind)
{
    return FormatFloatMask(v, kind == ColumnKind::Integer ? u"#,#00" : u"#,#00.00");
}

// Ends the bracket that tmr1Timer opens after the caption, so the two pieces must be changed
// together.
const QString kCountdownSuffix = QStringLiteral("秒后关闭)");

}  // namespace

// The grid's footer row: one cell per grid column, kept in step with the columns' widths and
// the horizontal scroll position.
class TfrmErrorDlg::Footer : public QWidget {
public:
    Footer(QTableView* grid, QWidget* parent) : QWidget(parent), grid_(grid)
    {
        setObjectName(QStringLiteral("dbghListMsgFooter"));
        // The footer stores no positions; it asks the header for them at each paint. A repaint
        // after a column resize or a horizontal scroll is therefore enough to keep its cells under
        // the grid's columns.
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    }
    QStringList texts;
    QList<Qt::Alignment> aligns;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), skin::WindowColor);
        p.setPen(skin::DialogLine);
        p.drawLine(0, 0, width(), 0);
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        const QHeaderView* header = grid_->horizontalHeader();
        // The footer has the same left edge as the grid, so the viewport's offset inside the grid
        // also applies here. sectionViewportPosition already allows for scrolling; cells start at
        // y 1 to leave the top line visible.
        const int x0 = grid_->viewport()->geometry().left();
        for (int i = 0; i < texts.size(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const QRect cell(x0 + header->sectionViewportPosition(i), 1, header->sectionSize(i), height() - 1);
            p.setPen(skin::DialogLine);
            p.drawLine(cell.topRight(), cell.bottomRight());
            p.setPen(skin::Text);
            p.drawText(cell.adjusted(4, 0, -4, 0),
                       int(aligns.value(i, Qt::AlignLeft | Qt::AlignVCenter)) | Qt::TextSingleLine, texts.at(i));
        }
    }

private:
    QTableView* grid_;
};

TfrmErrorDlg::TfrmErrorDlg(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmErrorDlg"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetCaption(QStringLiteral("委托确认"));
    SetClientSize(610, 210);

    pnlBase = new QWidget(Client());
    pnlBase->setObjectName(QStringLiteral("pnlBase"));
    pnlBase->setGeometry(0, 0, 610, 160);
    pnlTop = new QWidget(pnlBase);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(0, 0, 610, 60);
    // The widgets are placed by hand without a layout, so each label has to be sized to its text.
    // Plain text format keeps markup in a caller's text from being interpreted.
    const auto label = [this](const char* name, const QString& text, QPoint at) {
        auto* l = new QLabel(text, pnlTop);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->move(at);
        l->adjustSize();
        return l;
    };
    lblTitle = label("lblTitle", QStringLiteral("标题信息"), {80, 12});
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    // The bold font is wider than the one the label was first sized for, and ShowPre derives the
    // dialog's width from this label.
    lblTitle->adjustSize();
    imgInfo = label("imgInfo", QString(), {30, 10});
    imgInfo->resize(32, 32);
    AssignPngToImage(imgInfo, GetSkinGraphic("png.MsgBox.Action"));
    imgWar = label("imgWar", QString(), {352, 12});
    imgWar->resize(32, 32);
    AssignPngToImage(imgWar, GetSkinGraphic("png.MsgBox.Erro"));
    imgWar->hide();
    lblSecTitle = label("lblSecTitle", QStringLiteral("副标题"), {80, 30});
    // Never shown: HintAt borrows its font to measure whether a text fits its cell.
    lblMsgLen = label("lblMsgLen", QStringLiteral("用于获取字符串长度"), {0, 0});
    lblMsgLen->hide();

    dbghListMsg = new QTableView(pnlBase);
    dbghListMsg->setObjectName(QStringLiteral("dbghListMsg"));
    // Below the title band: our fonts stand taller than the designed 12-pixel labels.
    dbghListMsg->setGeometry(5, 56, 598, 101);
    dbghListMsg->setFocusPolicy(Qt::NoFocus);
    dbghListMsg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbghListMsg->setSelectionMode(QAbstractItemView::SingleSelection);
    dbghListMsg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbghListMsg->verticalHeader()->hide();
    dbghListMsg->horizontalHeader()->setHighlightSections(false);
    dbghListMsg->setMouseTracking(true);
    // Without tracking, mouse moves arrive only while a button is held, and the hover hints would
    // not appear.
    dbghListMsg->viewport()->setMouseTracking(true);
    // Mouse events of a table go to its viewport, not to the table itself, so the filter has to
    // sit there.
    dbghListMsg->viewport()->installEventFilter(this);
    cdsListMsg = new QStandardItemModel(this);
    cdsListMsg->setObjectName(QStringLiteral("cdsListMsg"));
    dbghListMsg->setModel(cdsListMsg);
    footer_ = new Footer(dbghListMsg, pnlBase);
    footer_->hide();

    pnlFooter = new QWidget(Client());
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    pnlFooter->setGeometry(0, 160, 610, 50);
    btnEnter = new QPushButton(QStringLiteral("确定"), pnlFooter);
    btnEnter->setObjectName(QStringLiteral("btnEnter"));
    btnEnter->setGeometry(420, 12, 75, 25);
    SetModalResult(btnEnter, mrOk);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlFooter);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(520, 12, 75, 25);
    SetModalResult(btnCancel, mrCancel);

    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    connect(tmr1, &QTimer::timeout, this, &TfrmErrorDlg::tmr1Timer);
}

TfrmErrorDlg::~TfrmErrorDlg() = default;

// Starts the countdown, or stops a running one when seconds is zero or negative. Call it before
// the dialog is shown: showEvent then sets the one-second interval.
void TfrmErrorDlg::SetAutoClose(int seconds)
{
    tmr1->stop();
    if (seconds > 0) {
        countdown_ = seconds;
        tmr1->start();
    }
}

void TfrmErrorDlg::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // Setting the interval restarts a timer that SetAutoClose has already started, so the first
    // tick comes a full second after showing.
    tmr1->setInterval(1000);
    // The countdown text is added to this copy at each tick. Building on the current caption
    // instead would pile up one suffix after another.
    keptCaption_ = Caption();
}

// Counts down before showing the number: from 3 the caption keeps its plain text for the first
// second, then reads 2, 1 and 0, and at 0 the dialog closes as if cancelled.
void TfrmErrorDlg::tmr1Timer()
{
    --countdown_;
    SetCaption(keptCaption_ + QStringLiteral("  (") + QString::number(countdown_) + kCountdownSuffix);
    if (countdown_ <= 0) {
        tmr1->stop();
        done(mrCancel);
    }
}

QStringList TfrmErrorDlg::FooterTexts() const
{
    return footer_->texts;
}

bool TfrmErrorDlg::FooterVisible() const
{
    // isVisible would be false until the dialog itself is on screen; isHidden tells whether the
    // footer was switched on, even before that.
    return !footer_->isHidden();
}

// Lays out the dialog from top to bottom for a grid area of the given height, which includes the
// footer row. With sums and a height of 141, the grid gets 118 and the footer 23, the base panel
// becomes 141 + 60 = 201 and the client area 201 + 50 = 251. Each step reads sizes set by the one
// before, so the order matters.
void TfrmErrorDlg::SetGridHeight(int height)
{
    const bool sums = !footer_->isHidden();
    const int footerHeight = sums ? 23 : 0;
    dbghListMsg->resize(dbghListMsg->width(), height - footerHeight);
    footer_->setGeometry(dbghListMsg->x(), dbghListMsg->y() + height - footerHeight, dbghListMsg->width(), footerHeight);
    pnlBase->resize(ClientWidth(), height + pnlTop->height());
    pnlTop->resize(ClientWidth(), pnlTop->height());
    SetClientSize(ClientWidth(), pnlBase->height() + pnlFooter->height());
    pnlFooter->setGeometry(0, pnlBase->height(), ClientWidth(), pnlFooter->height());
}

// Watches the grid's viewport without swallowing anything: the event still goes on to the base
// class and the grid. Leaving the viewport forgets the last cell, so coming back to that same cell
// shows its hint again.
bool TfrmErrorDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbghListMsg->viewport() && event->type() == QEvent::MouseMove)
        HintAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    else if (watched == dbghListMsg->viewport() && event->type() == QEvent::Leave)
        lastCell_ = QPoint(-1, -1);
    return TKwForm::eventFilter(watched, event);
}

// Only the last column carries long texts (the results); a cell too narrow for its text
// shows it whole as a hint. The hovered row's text is the one shown.
void TfrmErrorDlg::HintAt(const QPoint& pos)
{
    const QModelIndex index = dbghListMsg->indexAt(pos);
    const int last = cdsListMsg->columnCount() - 1;
    if (!index.isValid() || index.column() != last) {
        lastCell_ = QPoint(-1, -1);
        dbghListMsg->setToolTip(QString());
        QToolTip::hideText();
        return;
    }
    const QPoint cell(index.column(), index.row());
    // The mouse sends many moves inside one cell; the hint is worked out once on entering it, not
    // at each move.
    if (cell == lastCell_)
        return;
    lastCell_ = cell;
    const QString text = index.data().toString();
    const int cellWidth = dbghListMsg->columnWidth(last);
    // A text exactly as wide as its column counts as too long, since the cell also needs room for
    // its margins.
    if (QFontMetrics(lblMsgLen->font()).horizontalAdvance(text) < cellWidth) {
        dbghListMsg->setToolTip(QString());
        QToolTip::hideText();
        return;
    }
    dbghListMsg->setToolTip(text);
    QToolTip::showText(dbghListMsg->viewport()->mapToGlobal(pos), text, dbghListMsg->viewport());
}

// Fills the dialog in steps that depend on each other: texts, rows and sums, widths, then sizes,
// and buttons last because they are placed from the final width. The dialog is owned here, so it
// is destroyed on each return and also when a bad number or width raises.
bool ShowErrorDlg(const QString& subTitle, const QString& columnSpec, const QStringList& rows, int iconKind,
                  const QString& title, int gridWidth, const QString& caption, bool cancelFirst, bool showCancel,
                  const QString& buttonMode, int seconds)
{
    auto dlg = std::make_unique<TfrmErrorDlg>();
    dlg->SetCaption(caption);
    if (seconds > 0)
        dlg->SetAutoClose(seconds);
    dlg->lblSecTitle->setText(subTitle);
    dlg->lblSecTitle->adjustSize();
    // Other values of iconKind keep the constructor's state, with the information picture shown.
    // The warning picture is moved onto the same spot before the two change places.
    if (iconKind == 1 || iconKind == 2) {
        dlg->imgInfo->show();
        dlg->imgWar->hide();
    } else if (iconKind == 3) {
        dlg->imgWar->move(dlg->imgInfo->pos());
        dlg->imgWar->show();
        dlg->imgInfo->hide();
    }
    if (title.isEmpty()) {
        dlg->lblTitle->hide();
        // With no title the subtitle is centred on the icon: the icon at y 10 with height 32 has
        // its middle at 26, so a 16-pixel label lands at y 18.
        dlg->lblSecTitle->move(dlg->lblSecTitle->x(),
                               dlg->imgInfo->y() + dlg->imgInfo->height() / 2 - dlg->lblSecTitle->height() / 2);
    } else {
        dlg->lblTitle->setText(title);
        dlg->lblTitle->adjustSize();
        dlg->lblTitle->move(dlg->lblTitle->x(), 8);
        dlg->lblTitle->show();
        dlg->lblSecTitle->move(dlg->lblSecTitle->x(), dlg->lblTitle->y() + dlg->lblTitle->height() + 14);
    }

    const QList<ColumnSpecPart> columns = ParseSpec(columnSpec, gridWidth);
    QStandardItemModel* model = dlg->cdsListMsg;
    model->setColumnCount(int(columns.size()));
    for (int i = 0; i < columns.size(); ++i)
        model->setHeaderData(i, Qt::Horizontal, QString::number(i), Qt::UserRole);
    // Comes before the widths are checked, so with no rows a bad width in the spec does not raise.
    if (rows.isEmpty())
        return false;

    QList<double> sums(columns.size(), 0.0);
    for (const QString& row : rows) {
        const QStringList items = row.split(QLatin1Char('|'));
        QList<QStandardItem*> cells;
        for (int i = 0; i < columns.size(); ++i) {
            const ColumnSpecPart& c = columns.at(i);
            auto* cell = new QStandardItem;
            // A row with too few parts gives empty text for the missing ones, and parts beyond the
            // last column are ignored.
            const QString item = items.value(i);
            if (c.kind == ColumnKind::Text) {
                cell->setText(item);
            } else if (!c.emptyCells) {
                const double v = c.kind == ColumnKind::Integer ? double(StrToIntNoComma(item)) : StrToFloatNoComma(item);
                // Added up for number columns whether or not they ask for a sum; the footer later
                // picks those that do. Columns with empty cells never get here, so their total
                // stays 0.
                sums[i] += v;
                cell->setData(v, Qt::UserRole);
                // Unsummed floats use 15 significant digits, so 1234567.5 stays as it is; the
                // default of 6 would turn it into 1.23457e+06.
                cell->setText(c.sum                           ? FormatNumber(v, c.kind)
                              : c.kind == ColumnKind::Integer ? QString::number(qint64(v))
                                                              : QString::number(v, 'g', 15));
            }
            cell->setTextAlignment(AlignmentOf(c.align));
            cells << cell;
        }
        model->appendRow(cells);
    }

    QList<int> widths;
    bool anySum = false;
    for (const ColumnSpecPart& c : columns) {
        widths << StrToIntStrict(c.width);
        anySum = anySum || c.sum;
    }
    TfrmErrorDlg::Footer* footer = dlg->footer_;
    if (anySum) {
        // Has to happen before SetGridHeight, which reserves the footer's 23 pixels only when the
        // footer is not hidden.
        footer->show();
        footer->texts = QStringList(columns.size(), QString());
        footer->texts[0] = QStringLiteral("合计：");
    }
    QTableView* grid = dlg->dbghListMsg;
    for (int i = 0; i < columns.size(); ++i) {
        const ColumnSpecPart& c = columns.at(i);
        model->setHeaderData(i, Qt::Horizontal, c.title);
        grid->setColumnWidth(i, widths.at(i));
        footer->aligns << AlignmentOf(c.align);
        // A summed first column replaces the label put there above with its own total.
        if (anySum && c.sum)
            footer->texts[i] = FormatNumber(sums.at(i), c.kind);
        // A width of 0 or less hides the column but keeps its index, so the row parts still match
        // their columns. The footer skips hidden columns as well.
        grid->setColumnHidden(i, widths.at(i) < 1);
    }

    // Leaves 5 pixels on each side, as the grid starts at x 5: a grid of 600 gives a client width
    // of 610.
    dlg->SetClientSize(gridWidth + 10, dlg->ClientHeight());
    dlg->setMinimumWidth(dlg->width());
    grid->resize(gridWidth, grid->height());
    grid->verticalHeader()->setDefaultSectionSize(26);
    grid->verticalHeader()->setMinimumSectionSize(26);
    int height;
    // Up to nine rows are shown whole: 3 rows give 3 * 26 + 40 = 118 and 9 give 274. From ten on
    // the height stays at 300 and the list scrolls. The 26 must match the row height set above.
    if (rows.size() > 9) {
        height = 300;
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        height = int(rows.size()) * 26 + 40;
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    if (anySum)
        height += 23;
    dlg->SetGridHeight(height);
    dlg->setMaximumHeight(dlg->height());

    if (cancelFirst && showCancel)
        QWidget::setTabOrder(dlg->btnCancel, dlg->btnEnter);
    // cancelFirst counts only when the cancel button is shown, as a hidden button could not take
    // the focus or serve as the default.
    QPushButton* first = cancelFirst && showCancel ? dlg->btnCancel : dlg->btnEnter;
    first->setDefault(true);
    first->setFocus(Qt::OtherFocusReason);

    dlg->btnCancel->move(dlg->ClientWidth() - 90, dlg->btnCancel->y());
    // Placed from the cancel button's new position, so that one has to move first: a client width
    // of 610 puts them at 520 and 430. Without a cancel button, OK takes over its place.
    dlg->btnEnter->move(dlg->btnCancel->x() - 90, dlg->btnEnter->y());
    if (!showCancel) {
        dlg->btnEnter->move(dlg->btnCancel->pos());
        dlg->btnCancel->hide();
    }
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Changes the labels only; the results stay mrOk and mrCancel.
    if (buttonMode == QLatin1String("mbtYesNo")) {
        dlg->btnEnter->setText(QStringLiteral("是"));
        dlg->btnCancel->setText(QStringLiteral("否"));
    }
    return dlg->exec() == mrOk;
}

// Fills the grid from ColumnSpec, Rows, MinWidth and YesTexts, which must be set beforehand. Of
// each column it uses the title and width; alignment, type and sum are ignored.
void TfrmErrorDlg::ShowPre()
{
    // A hidden title still has its position and width, so it counts here too: at x 80 and 60 wide
    // it asks for 240, and a MinWidth of 500 wins.
    const int width = qMax(MinWidth, lblTitle->x() + lblTitle->width() + 100);
    SetClientSize(width, ClientHeight());
    pnlBase->resize(width, pnlBase->height());
    pnlTop->resize(width, pnlTop->height());
    pnlFooter->resize(width, pnlFooter->height());
    // The grid follows the dialog's width rather than running past its edge.
    dbghListMsg->resize(width - 10, dbghListMsg->height());
    lblSecTitle->move(lblSecTitle->x(), lblTitle->y() + 4);
    if (YesTexts) {
        btnEnter->setText(QStringLiteral("是"));
    } else {
        btnCancel->move(width - 100, btnCancel->y());
        btnEnter->move(btnCancel->x() - 100, btnEnter->y());
    }
    const QList<ColumnSpecPart> columns = ParseSpec(ColumnSpec);
    cdsListMsg->setColumnCount(int(columns.size()));
    // The dialog can still run with no rows, unlike in ShowErrorDlg; it then keeps the height it
    // was built with.
    if (Rows.isEmpty())
        return;
    // The first row decides how many values are read: the grid gains columns when that row has
    // more parts than the spec, later rows lose parts beyond that number, and shorter rows are
    // filled up with empty cells.
    const int values = int(Rows.first().count(QLatin1Char('|'))) + 1;
    if (values > cdsListMsg->columnCount())
        cdsListMsg->setColumnCount(values);
    for (const QString& row : Rows) {
        const QStringList items = row.split(QLatin1Char('|'));
        QList<QStandardItem*> cells;
        for (int i = 0; i < cdsListMsg->columnCount(); ++i)
            cells << new QStandardItem(i < values ? items.value(i) : QString());
        cdsListMsg->appendRow(cells);
    }
    for (int i = 0; i < columns.size(); ++i) {
        cdsListMsg->setHeaderData(i, Qt::Horizontal, columns.at(i).title);
        dbghListMsg->setColumnWidth(i, StrToIntStrict(columns.at(i).width));
    }
    // No footer is switched on here, so the grid gets the whole height: 3 rows give 140.
    SetGridHeight(int(Rows.size()) * 30 + 50);
}

// Runs the dialog with the arguments stored for ShowPre. The title is hidden, but ShowPre still
// uses its position to place the subtitle.
bool ShowErrorList(const QString& subTitle, const QString& columnSpec, const QStringList& rows, int minWidth, bool yesTexts)
{
    auto dlg = std::make_unique<TfrmErrorDlg>();
    dlg->lblSecTitle->setText(subTitle);
    dlg->lblSecTitle->adjustSize();
    dlg->ColumnSpec = columnSpec;
    dlg->Rows = rows;
    dlg->MinWidth = minWidth;
    dlg->YesTexts = yesTexts;
    dlg->lblTitle->hide();
    dlg->ShowPre();
    return dlg->exec() == mrOk;
}
