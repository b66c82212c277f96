/*
 * Lists a window's saved layouts in a grid so that one can be renamed, deleted or made the
 * default. Each row stands for one bar-separated string in entries_, and every edit is written
 * back into that string at the same row index, so grid rows and entries_ must stay in step.
 * SetEntries fills the list and ShowEntries draws it; edits then arrive through cell signals or
 * through a small panel laid over the default column. filling_ is raised around the code's own
 * cell writes so that they are not taken for typing. Deletion goes through ExecLayoutSql straight
 * away, while the caller reads renames and the default from the entries afterwards.
 */
#include "bank/frame/uopttemplateconfignew.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace bank {
namespace {

constexpr int kNameColumn = 1;
constexpr int kDefaultColumn = 2;
const QChar kBar(u'|');

QString Field(const QString& Entry, int Index)
{
    return GetDelimitedItem(Entry, Index, kBar);
}

// The default mark, drawn once.
QPixmap DefaultMark()
{
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 128, 0), 2));
    g.drawPolyline(QPolygon({QPoint(2, 7), QPoint(6, 11), QPoint(12, 3)}));
    return p;
}

}  // namespace

// Each statement passed in must end with its own semicolon, because the commit is appended
// directly behind the text. An error rolls back and is raised again, so the caller still sees the
// failure.
QString LayoutBlock(const QString& Statements)
{
    return QStringLiteral("begin ") + Statements +
           QStringLiteral("   commit;  exception when others then    rollback;    raise;  end; ");
}

// Counts encoded bytes character by character and stops at the first one that would pass the
// limit. With a limit of 16, "a" followed by eight Chinese characters needs 17 bytes, so the last
// one is dropped and 15 bytes remain.
QString CutToGbkBytes(const QString& Text, int Bytes)
{
    QString out;
    int used = 0;
    for (qsizetype i = 0; i < Text.size();) {
        // A surrogate pair is measured and copied as one unit of two, so the cut cannot leave half
        // of it behind. A lone surrogate counts as one.
        const qsizetype n = Text.at(i).isHighSurrogate() && i + 1 < Text.size() ? 2 : 1;
        const int size = int(GbkEncode(QStringView(Text).mid(i, n)).size());
        if (used + size > Bytes)
            break;
        out += Text.mid(i, n);
        used += size;
        i += n;
    }
    return out;
}

// The result is never false: a failure leaves only as an exception, so callers need a try block
// rather than a test. Just KwError is caught here; other exceptions pass through without a log
// line.
bool ExecLayoutSql(const QString& Sql)
{
    QElapsedTimer clock;
    clock.start();
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    try {
        q.ExecSQL();
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("[新版交易]ExecuteSql执行出错SQL[") + Sql + QStringLiteral("]"));
        throw KwError(e.message());
    }
    WriteDebugLog(QStringLiteral("[新版交易]ExecuteSql执行SQL[") + Sql + QStringLiteral("] 总耗时[") +
                  QString::number(clock.elapsed()) + QStringLiteral("]"));
    return true;
}

TfrmOptTemplateConfigNew::TfrmOptTemplateConfigNew(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("frmOptTemplateConfigNew"));
    setWindowTitle(QStringLiteral("整理"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    lblTitleDetail = new QLabel(this);
    lblTitleDetail->setObjectName(QStringLiteral("lblTitleDetail"));
    column->addWidget(lblTitleDetail);
    grdConfigInfo = new QTableWidget(this);
    grdConfigInfo->setObjectName(QStringLiteral("grdConfigInfo"));
    grdConfigInfo->setColumnCount(3);
    grdConfigInfo->setHorizontalHeaderLabels({QString(), QStringLiteral("名称"), QStringLiteral("默认")});
    grdConfigInfo->verticalHeader()->hide();
    grdConfigInfo->verticalHeader()->setDefaultSectionSize(20);
    grdConfigInfo->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdConfigInfo->setColumnWidth(0, 15);
    grdConfigInfo->setColumnWidth(kNameColumn, 180);
    grdConfigInfo->setColumnWidth(kDefaultColumn, 60);
    grdConfigInfo->setStyleSheet(QStringLiteral("QTableWidget { background: #fffbf0; }"));
    grdConfigInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    grdConfigInfo->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    grdConfigInfo->setMinimumSize(260, 200);
    column->addWidget(grdConfigInfo, 1);
    // The panel is a child of the viewport, not of the table, because visualRect gives cell
    // positions in viewport coordinates and PlaceDefaultPanel uses them unchanged.
    pnlDefault = new QFrame(grdConfigInfo->viewport());
    pnlDefault->setObjectName(QStringLiteral("pnlDefault"));
    pnlDefault->setToolTip(QStringLiteral("双击设置/取消默认属性"));
    pnlDefault->setAutoFillBackground(true);
    pnlDefault->hide();
    imgDefault = new QLabel(pnlDefault);
    imgDefault->setObjectName(QStringLiteral("imgDefault"));
    imgDefault->setPixmap(DefaultMark());
    imgDefault->setAlignment(Qt::AlignCenter);
    imgDefault->hide();
    // The label covers the whole panel when it is visible, so a double-click can land on either
    // widget and both need the filter.
    pnlDefault->installEventFilter(this);
    imgDefault->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    btnSetDefault = new QToolButton(this);
    btnSetDefault->setObjectName(QStringLiteral("btnSetDefault"));
    btnSetDefault->setToolTip(QStringLiteral("设置为默认定制（初始化时加载）"));
    btnSetDefault->hide();
    btnDelFavorite1 = new QToolButton(this);
    btnDelFavorite1->setObjectName(QStringLiteral("btnDelFavorite1"));
    btnDelFavorite1->setToolTip(QStringLiteral("删除当前定制"));
    btnDelFavorite1->hide();
    kwbtbtnDel = new QPushButton(QStringLiteral("删除"), this);
    kwbtbtnDel->setObjectName(QStringLiteral("kwbtbtnDel"));
    kwbtbtnEnter = new QPushButton(QStringLiteral("确定"), this);
    kwbtbtnEnter->setObjectName(QStringLiteral("kwbtbtnEnter"));
    kwbtbtn1 = new QPushButton(QStringLiteral("关闭"), this);
    kwbtbtn1->setObjectName(QStringLiteral("kwbtbtn1"));
    // Push buttons in a QDialog are auto-default, so Enter could press one of them, which would be
    // awkward while names are being typed.
    for (QPushButton* b : {kwbtbtnDel, kwbtbtnEnter, kwbtbtn1})
        b->setAutoDefault(false);
    buttons->addWidget(btnSetDefault);
    buttons->addWidget(btnDelFavorite1);
    buttons->addWidget(kwbtbtnDel);
    buttons->addStretch(1);
    buttons->addWidget(kwbtbtnEnter);
    buttons->addWidget(kwbtbtn1);
    column->addLayout(buttons);
    connect(kwbtbtnEnter, &QPushButton::clicked, this, &QDialog::accept);
    connect(kwbtbtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(kwbtbtnDel, &QPushButton::clicked, this, [this] { kwbtbtnDelClick(); });
    connect(btnSetDefault, &QToolButton::clicked, this, [this] { btnSetDefaultClick(); });
    connect(grdConfigInfo, &QTableWidget::currentCellChanged, this, [this] { PlaceDefaultPanel(); });
    // This signal also fires when code changes a cell, not only when the user does, which is why
    // CellEdited tests filling_ first.
    connect(grdConfigInfo, &QTableWidget::cellChanged, this, [this](int r, int c) { CellEdited(r, c); });
    connect(grdConfigInfo, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem* item) {
        if (item->column() == kDefaultColumn)
            pnlDefaultDblClick();
    });
    // The name as it stood before an edit: an emptied cell gets it back.
    connect(grdConfigInfo, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem* item) {
        if (item->column() == kNameColumn)
            beforeEdit_ = item->text();
    });
    // Covers edits begun from the keyboard, where no double-click records the old name. The item
    // is null when no cell is current, for example after the contents are cleared.
    connect(grdConfigInfo, &QTableWidget::currentItemChanged, this, [this](QTableWidgetItem* item) {
        if (item && item->column() == kNameColumn)
            beforeEdit_ = item->text();
    });
}

// Putting "0|" in front moves every field up by one: "A|1|7|1|" becomes "0|A|1|7|1|", so the name
// is field 1, the loaded default field 2 and the edited default field 4. FieldIndex is counted in
// the caller's form, hence the added one.
void TfrmOptTemplateConfigNew::SetEntries(const QStringList& Entries, int FieldIndex)
{
    entries_.clear();
    for (const QString& e : Entries)
        entries_ << QStringLiteral("0|") + e;
    nameField_ = FieldIndex + 1;
    ShowEntries();
}

void TfrmOptTemplateConfigNew::ShowEntries()
{
    // Inserting items raises cellChanged, and without this guard CellEdited would handle each
    // inserted name as a user's edit.
    filling_ = true;
    grdConfigInfo->clearContents();
    if (entries_.isEmpty()) {
        // An empty list shows one blank, disabled row. CurrentDataRow still answers -1 for it
        // because it looks at entries_, so nothing can act on this row as if it were an entry.
        grdConfigInfo->setRowCount(1);
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled);
            grdConfigInfo->setItem(0, c, item);
        }
        grdConfigInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdConfigInfo->setEnabled(false);
        kwbtbtnDel->setEnabled(false);
        emptied_ = true;
    } else {
        grdConfigInfo->setRowCount(int(entries_.size()));
        grdConfigInfo->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed);
        grdConfigInfo->setEnabled(true);
        kwbtbtnDel->setEnabled(true);
        for (int r = 0; r < entries_.size(); ++r) {
            auto* fixed = new QTableWidgetItem;
            fixed->setFlags(Qt::ItemIsEnabled);
            grdConfigInfo->setItem(r, 0, fixed);
            grdConfigInfo->setItem(r, kNameColumn, new QTableWidgetItem(Field(entries_[r], nameField_)));
            auto* mark = new QTableWidgetItem(Field(entries_[r], 2));
            mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grdConfigInfo->setItem(r, kDefaultColumn, mark);
            ShowDefaultCell(r);
        }
    }
    // The rows have just been rebuilt, so the panel may lie over a cell that now belongs to
    // another entry. It stays hidden until the current cell changes.
    pnlDefault->hide();
    imgDefault->hide();
    filling_ = false;
}

// The flag stays the cell's data; the cell shows the mark for "1" (other values count as 0).
void TfrmOptTemplateConfigNew::ShowDefaultCell(int Row)
{
    QTableWidgetItem* item = grdConfigInfo->item(Row, kDefaultColumn);
    if (!item)
        return;
    const bool on = item->text() == QLatin1String("1");
    // The guard is put back to its earlier value instead of being cleared, because ShowEntries
    // calls this in the middle of its own filling. Clearing it would expose the next row's name to
    // CellEdited.
    const bool was = filling_;
    filling_ = true;
    item->setData(Qt::DecorationRole, on ? QVariant(DefaultMark()) : QVariant());
    // The cell's text has to remain "0" or "1", since the toggling code reads it, so it is made
    // invisible rather than removed.
    item->setForeground(Qt::transparent);
    filling_ = was;
}

// Gives -1 when there is no current row, when the list is empty, and for a row beyond the entries.
// Callers may index entries_ with any other result.
int TfrmOptTemplateConfigNew::CurrentDataRow() const
{
    const int row = grdConfigInfo->currentRow();
    return entries_.isEmpty() || row < 0 || row >= entries_.size() ? -1 : row;
}

void TfrmOptTemplateConfigNew::PlaceDefaultPanel()
{
    const int row = CurrentDataRow();
    if (row < 0 || grdConfigInfo->currentColumn() != kDefaultColumn) {
        pnlDefault->hide();
        imgDefault->hide();
        return;
    }
    // The label gets the panel's rect, which starts at 0,0, because it is the panel's child; the
    // panel itself takes the cell's place in the viewport.
    const QRect cell = grdConfigInfo->visualRect(grdConfigInfo->model()->index(row, kDefaultColumn));
    pnlDefault->setGeometry(cell);
    imgDefault->setGeometry(pnlDefault->rect());
    imgDefault->setVisible(grdConfigInfo->item(row, kDefaultColumn)->text() == QLatin1String("1"));
    pnlDefault->show();
}

bool TfrmOptTemplateConfigNew::eventFilter(QObject* Watched, QEvent* Event)
{
    if ((Watched == pnlDefault || Watched == imgDefault) && Event->type() == QEvent::MouseButtonDblClick) {
        pnlDefaultDblClick();
        // Returning true ends the event here, so one double-click toggles the mark once.
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

// Toggling the current row's mark: every other default is cleared, so at most one stays.
void TfrmOptTemplateConfigNew::SetDefaultOnCurrent()
{
    const int current = CurrentDataRow();
    if (current < 0)
        return;
    // The new state is read before the loop, which resets every row including this one. With marks
    // 1,0,0 and the third row current the result is 0,0,1; with the first row current it is 0,0,0.
    const bool on = grdConfigInfo->item(current, kDefaultColumn)->text() != QLatin1String("1");
    filling_ = true;
    for (int r = 0; r < entries_.size(); ++r) {
        QTableWidgetItem* item = grdConfigInfo->item(r, kDefaultColumn);
        // Anything other than "0", an empty text included, is normalised and its entry flagged as
        // changed. Rows already at "0" keep their changed flag as it was.
        if (item->text() != QLatin1String("0")) {
            item->setText(QStringLiteral("0"));
            SetDelimitedItem(entries_[r], 4, QStringLiteral("0"), kBar);
            SetDelimitedItem(entries_[r], 0, QStringLiteral("1"), kBar);
        }
    }
    if (on) {
        grdConfigInfo->item(current, kDefaultColumn)->setText(QStringLiteral("1"));
        SetDelimitedItem(entries_[current], 4, QStringLiteral("1"), kBar);
        SetDelimitedItem(entries_[current], 0, QStringLiteral("1"), kBar);
    }
    filling_ = false;
    // The marks are drawn from the cells' texts, so this runs after all of them have their final
    // value.
    for (int r = 0; r < entries_.size(); ++r)
        ShowDefaultCell(r);
    imgDefault->setVisible(on);
    changed_ = true;
}

void TfrmOptTemplateConfigNew::pnlDefaultDblClick()
{
    SetDefaultOnCurrent();
}

void TfrmOptTemplateConfigNew::btnSetDefaultClick()
{
    if (CurrentDataRow() < 0) {
        ShowMessageBox(QStringLiteral("请先选择待设置为默认属性的收藏项！"), QStringLiteral("提示"));
        return;
    }
    SetDefaultOnCurrent();
}

void TfrmOptTemplateConfigNew::CellEdited(int Row, int Column)
{
    // Only names typed by the user get past this line. Changes in the default column are stored by
    // SetDefaultOnCurrent instead.
    if (filling_ || Column != kNameColumn || Row < 0 || Row >= entries_.size())
        return;
    QTableWidgetItem* item = grdConfigInfo->item(Row, Column);
    const QString typed = item->text();
    const QString old = beforeEdit_.isEmpty() ? Field(entries_[Row], 1) : beforeEdit_;
    filling_ = true;
    if (typed.trimmed().isEmpty()) {
        item->setText(old);
    } else {
        // The shortened text is what gets compared and stored, so typing past the limit behind an
        // unchanged 16-byte name does not flag the entry. Nine Chinese characters, 18 bytes, are
        // cut to eight.
        const QString cut = CutToGbkBytes(typed, 16);
        if (cut != old) {
            SetDelimitedItem(entries_[Row], 1, cut, kBar);
            SetDelimitedItem(entries_[Row], 0, QStringLiteral("1"), kBar);
        }
        item->setText(cut);
    }
    filling_ = false;
    // The cell can be edited again without losing focus, in which case no selection signal
    // refreshes the remembered name.
    beforeEdit_ = item->text();
    changed_ = true;
}

// Looks at the edited flag in field 4, not the loaded one in field 2, so a default chosen in this
// dialog is found before anything is saved.
void TfrmOptTemplateConfigNew::GetDefaultID(QString& Name) const
{
    Name.clear();
    for (const QString& e : entries_) {
        WriteDebugLog(QStringLiteral("获取默认IDGetDefaultID:") + e);
        if (Field(e, 4) == QLatin1String("1")) {
            Name = Field(e, 1);
            return;
        }
    }
}

// The database is changed first and the list second. When the query or the delete fails, the error
// is shown and the entry stays listed.
void TfrmOptTemplateConfigNew::kwbtbtnDelClick()
{
    const int row = CurrentDataRow();
    if (row < 0) {
        ShowMessageBox(QStringLiteral("请先选择待删除的收藏项！"), QStringLiteral("提示"));
        return;
    }
    WriteDebugLog(QStringLiteral("开始删除收场的布局") + entries_.join(QLatin1Char(',')));
    const QString name = Field(entries_[row], 1);
    if (!ShowYesNoBox(1, QStringLiteral("确认要删除收藏【") + name + QStringLiteral("】吗？"), QStringLiteral("提示"), true))
        return;
    QString operatorNo;
    GetOperatorNo(operatorNo);
    // Passing the operator number through an integer guarantees plain digits in the unquoted part
    // of the SQL; text that is not a number becomes 0.
    const QString op = QString::number(operatorNo.toLongLong());
    const QString where = QStringLiteral(" where vc_sheet_name = ") + QuotedSql(SheetName) +
                          QStringLiteral(" and l_operator_no = ") + op + QStringLiteral(" and vc_formname = ") +
                          QuotedSql(name);
    // The ids of the attached template configurations are stored only in the layout row itself, so
    // they must be read before that row is deleted.
    QStringList ids;
    try {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select vc_grid_layout from tformstate") + where);
        q.Open();
        const QString grids = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("vc_grid_layout")).AsString();
        // Entries are separated by semicolons and the id is the third field: "a|b|12;a|b|x;"
        // yields just 12, because "x" is not a whole number. The list built from these ids
        // therefore holds digits only.
        for (const QString& entry : grids.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            bool whole = false;
            const qint64 id = Field(entry, 2).trimmed().toLongLong(&whole);
            if (whole)
                ids << QString::number(id);
        }
        QString sql = QStringLiteral("delete from tformstate") + where;
        // With ids there are three deletes that must succeed together, hence the block. Without
        // ids the single delete is sent as it is, which also avoids an empty "in ()", a syntax
        // error.
        if (!ids.isEmpty()) {
            const QString in = ids.join(QLatin1Char(','));
            sql = LayoutBlock(sql + QStringLiteral("; delete from ttemplatequeryconfig where l_config_id in (") + in +
                              QStringLiteral("); delete from ttemplatefieldinfo where l_config_id in (") + in +
                              QStringLiteral("); "));
        }
        ExecLayoutSql(sql);
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
        return;
    }
    // Reached only after the delete succeeded. If this was the last entry, ShowEntries switches to
    // the disabled blank row and sets emptied_.
    entries_.removeAt(row);
    changed_ = true;
    WriteDebugLog(QStringLiteral("删除收场的布局") + name + QStringLiteral("完成，串") + entries_.join(QLatin1Char(',')));
    ShowEntries();
    WriteDebugLog(QStringLiteral("刷新列表之后，串") + entries_.join(QLatin1Char(',')));
}

}  // namespace bank
