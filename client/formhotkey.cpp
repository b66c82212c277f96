/*
 * Shows a read-only table of shortcut keys in a fixed dialog with a close button. The rows are
 * plain text set up once by the constructor; no shortcut is bound here, so a key changed elsewhere
 * needs its row changed too. Row 0 holds the column titles and is painted as a header by the
 * delegate, since the grid's real headers are hidden. Each resize refits the three columns to the
 * grid's viewport.
 */
#include "client/formhotkey.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The first row is the grid's own header, drawn by hand.
class THeaderRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Rows below the first keep the standard painting. For row 0 the order counts: the fill comes
    // first, as it would cover the text and the lines, and the white bottom line comes last, so it
    // stays unbroken where the divider meets it.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.row() != 0) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const QRect r = option.rect;
        p->fillRect(r, QColor(38, 123, 172));
        p->setPen(Qt::white);
        p->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, index.data().toString());
        p->setPen(QColor(60, 136, 180));
        p->drawLine(r.topRight(), r.bottomRight());
        p->setPen(Qt::white);
        p->drawLine(r.bottomLeft(), r.bottomRight());
    }
};

}  // namespace

TfrmHotKey::TfrmHotKey(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TfrmHotKey::setupUi()
{
    setObjectName(QStringLiteral("frmHotKey"));
    SetCaption(QStringLiteral("快捷键一览"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons(biSystemMenu);
    auto* outer = new QVBoxLayout(Client());
    pcHotKey = new QTabWidget(Client());
    pcHotKey->setObjectName(QStringLiteral("pcHotKey"));
    // The size must match the rows array and both loop bounds below. The grid has no parent yet;
    // addTab gives it one.
    grdHotKey = new QTableWidget(7, 3);
    grdHotKey->setObjectName(QStringLiteral("grdHotKey"));
    grdHotKey->horizontalHeader()->hide();
    grdHotKey->verticalHeader()->hide();
    grdHotKey->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHotKey->setSelectionMode(QAbstractItemView::NoSelection);
    // setItemDelegate does not take ownership, so the grid is passed as parent to delete the
    // delegate with itself.
    grdHotKey->setItemDelegate(new THeaderRowDelegate(grdHotKey));
    const char16_t* rows[7][3] = {{u"功能说明", u"快捷键", u"备注"}, {u"刷新", u"F5", u""},
                                  {u"查询页切换", u"F6", u""},       {u"委托撤销", u"Delete", u""},
                                  {u"锁定", u"Ctrl + Alt + L", u""}, {u"解锁", u"Ctrl + Alt + U", u""},
                                  {u"数量微调", u"+/-", u""}};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 3; ++c)
            grdHotKey->setItem(r, c, new QTableWidgetItem(QString::fromUtf16(rows[r][c])));
    pcHotKey->addTab(grdHotKey, QStringLiteral("投资交易"));
    outer->addWidget(pcHotKey);
    auto* buttons = new QHBoxLayout;
    btnClose = new QPushButton(QStringLiteral("关闭"), Client());
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addStretch();
    buttons->addWidget(btnClose);
    outer->addLayout(buttons);
    SetModalResult(btnClose, mrCancel);
    SetClientSize(420, 260);
}

// FitColumns uses grdHotKey unchecked, so the grid must exist before a resize event reaches this
// form; setupUi sets the client size last.
void TfrmHotKey::resizeEvent(QResizeEvent* event)
{
    TKwForm::resizeEvent(event);
    FitColumns();
}

// Shares the width 40 / 30 / 30 in whole pixels and keeps 4 back: a viewport of 400 gives 160, 120
// and 116.
void TfrmHotKey::FitColumns()
{
    const int w = grdHotKey->viewport()->width();
    grdHotKey->setColumnWidth(0, w * 40 / 100);
    grdHotKey->setColumnWidth(1, w * 30 / 100);
    grdHotKey->setColumnWidth(2, w * 30 / 100 - 4);
}
