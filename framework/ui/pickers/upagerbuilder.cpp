/*
 * Keeps the page state of a paged query, turns the chosen page into a row-number window and draws
 * the bar that changes it. A click on an item or a number in the go-to box updates the state and
 * raises the owner's callback, with either the query text or the page info. The bar is not redrawn
 * at that point: the owner fetches the rows, sets the record count and calls Rebuild. Navigation
 * is ignored until a Rebuild has laid out more than one page. Item widgets are pooled, reused by
 * later rebuilds and parked out of sight when surplus.
 */
#include "framework/ui/pickers/upagerbuilder.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
// Widths in pixels. Page numbers get the same 22 however many digits they have. Rebuild relies on
// the ellipsis being 3 wider than a page when it turns one into the other.
int KindWidth(TPagerItemKind kind)
{
    switch (kind) {
    case TPagerItemKind::Next:
    case TPagerItemKind::Prev:
        return 30;
    case TPagerItemKind::Ellipsis:
        return 25;
    default:
        return 22;
    }
}

// The page matters only for the numbered kinds, so an ellipsis can pass -1.
QString KindCaption(TPagerItemKind kind, int page)
{
    switch (kind) {
    case TPagerItemKind::Next:
        return QStringLiteral(">>");
    case TPagerItemKind::Prev:
        return QStringLiteral("<<");
    case TPagerItemKind::Ellipsis:
        return QStringLiteral("...");
    default:
        return QString::number(page);
    }
}

// The typed page with thousands commas dropped; 0 when not a number.
int TypedNumber(const QString& text)
{
    bool ok = false;
    // "1,234" reads as 1234. Text that is empty or too large for an int fails and gives 0, the
    // same as a typed 0, so callers test for a positive result.
    const int n = QString(text).remove(QLatin1Char(',')).trimmed().toInt(&ok);
    return ok ? n : 0;
}
}  // namespace

TPagerItem::TPagerItem(QWidget* bar) : QWidget(bar), button_(new QToolButton(this))
{
    button_->setAutoRaise(true);
    // Clicking through pages leaves the keyboard focus where it was, for instance in the owner's
    // grid.
    button_->setFocusPolicy(Qt::NoFocus);
    // Passes the item along with the click, so the pager can read the page from its Info.
    connect(button_, &QToolButton::clicked, this, [this] { emit Clicked(this); });
    Park();
}

// Hides the item and also moves it above the bar's top edge. The setGeometry call in Rebuild
// brings it back.
void TPagerItem::Park()
{
    hide();
    move(x(), -100);
}

TPagerGuider::TPagerGuider(QWidget* bar) : QWidget(bar)
{
    resize(120, 25);
}

// Creates the box's controls on first need and does nothing on later calls. Until then Edit() and
// GoButton() return null.
void TPagerGuider::Build()
{
    if (edit_)
        return;
    auto* before = new QLabel(QStringLiteral("第:"), this);
    before->setGeometry(2, 4, 15, 17);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("edtPagerGoto"));
    edit_->setGeometry(19, 1, 40, 20);
    edit_->installEventFilter(this);
    auto* after = new QLabel(QStringLiteral("页"), this);
    after->setGeometry(61, 4, 15, 17);
    go_ = new QToolButton(this);
    go_->setText(QStringLiteral("Go"));
    go_->setGeometry(78, 1, 23, 20);
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& t) {
        // TypedPage keeps the last positive number, so clearing the box does not reset it. Go
        // reads the text afresh and does not use this field.
        if (const int n = TypedNumber(t); n > 0)
            TypedPage = n;
    });
    connect(go_, &QToolButton::clicked, this, &TPagerGuider::Go);
}

void TPagerGuider::Go()
{
    // Only a positive number is passed on. The upper limit is checked by GotoPage, and the typed
    // text stays in the box either way.
    const int n = TypedNumber(edit_->text());
    if (n > 0 && OnGotoPage)
        OnGotoPage(n);
}

// Sees the edit's key presses before the edit does. Returning true swallows a key, returning false
// lets the edit handle it.
bool TPagerGuider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            Go();
            return true;
        }
        if (e->key() == Qt::Key_Backspace)
            return false;
        const QString t = e->text();
        // isDigit also accepts digits of other scripts, so the code is limited to ASCII as well.
        if (t.size() == 1 && t.at(0).isDigit() && t.at(0).unicode() < 128)
            return false;
        // Other keys that carry text are swallowed and the cursor goes to the end. Keys without
        // text, such as the arrows, pass through.
        if (!t.isEmpty()) {
            edit_->end(false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TPager::TPager(QWidget* bar, TPagerSqlInfo* sql) : TPager(bar, sql, 1) { }

// Mode 1 reports query text and mode 2 page info. The QObject base joins the bar's children before
// the go-to box and the items do, so a dying bar deletes the pager first.
TPager::TPager(QWidget* bar, TPagerSqlInfo* sql, int mode)
    : QObject(bar), guider_(new TPagerGuider(bar)), sql_(sql), bar_(bar), mode_(mode)
{
    guider_->OnGotoPage = [this](int page) { GotoPage(page); };
    guider_->hide();
}

TPager* TPager::CreateNoSql(QWidget* bar)
{
    return new TPager(bar, nullptr, 2);
}

// The items and the box are children of the bar. Deleting them here takes them off its child list,
// so the bar does not free them again.
TPager::~TPager()
{
    for (TPagerItem* item : items_)
        delete item;
    delete guider_;
}

QString TPager::GetPageSql()
{
    return info_.CurrentPage == 1 ? BuildFirstPageSql() : BuildPageSql();
}

// Row numbers are given out as rows are produced, so a direct test for rownum >= 41 would match
// nothing. The inner query cuts at the last row and exposes the number as rn; the outer one drops
// the rows before the page. Page 3 by twenty gives <= 60 and >= 41. The products are 64-bit, so a
// high page cannot overflow an int.
QString TPager::BuildPageSql() const
{
    const QString base = sql_ ? sql_->BaseSql : QString();
    return QStringLiteral("select * from (select tp.*, rownum rn from (") + base + QStringLiteral(") tp where rownum <= ") +
           QString::number(qint64(info_.PageSize) * info_.CurrentPage) + QStringLiteral(") where rn >= ") +
           QString::number(qint64(info_.PageSize) * (info_.CurrentPage - 1) + 1);
}

// Also sets the current page back to 1, so it is more than a text builder.
QString TPager::BuildFirstPageSql()
{
    info_.CurrentPage = 1;
    const QString base = sql_ ? sql_->BaseSql : QString();
    return QStringLiteral("select * from (select tp.*, rownum rn from (") + base + QStringLiteral(") tp where rownum <= ") +
           QString::number(info_.PageSize) + QStringLiteral(") where rn >= 1");
}

void TPager::SetPageSize(int n)
{
    if (n < 2)
        return;
    info_.PageSize = n;
    // With no records, -1 / n truncates to 0 and the count is 1. The current page is left alone
    // here; Rebuild clamps it if it is now too high.
    info_.PageCount = qMax(1, (info_.RecordCount - 1) / n + 1);
    UpdateNavState();
}

void TPager::SetRecordCount(int n)
{
    info_.RecordCount = n;
    // Exactly one full page still counts as one: with a size of 100, 100 records give 1 page and
    // 101 give 2.
    if (info_.PageSize < n) {
        info_.PageCount = (n - 1) / info_.PageSize + 1;
        UpdateNavState();
    } else {
        info_.PageCount = 1;
    }
}

// NextPage and PrevPage keep their old values when there is no such page, so read them only after
// checking the matching flag.
void TPager::UpdateNavState()
{
    info_.HasNext = info_.CurrentPage < info_.PageCount;
    info_.HasPrev = info_.CurrentPage > 1;
    if (info_.HasNext)
        info_.NextPage = info_.CurrentPage + 1;
    if (info_.HasPrev)
        info_.PrevPage = info_.CurrentPage - 1;
}

// Changes the number alone: no callback is raised and the navigation flags are not recomputed
// here.
void TPager::SetCurrentPage(int n)
{
    if (built_ && n != info_.CurrentPage && n > 0)
        info_.CurrentPage = n;
}

// Grows the pool until the index exists. The click is connected once, at creation, so reusing an
// item does not make one click arrive twice.
TPagerItem* TPager::EnsureItem(int index)
{
    while (int(items_.size()) <= index) {
        auto* item = new TPagerItem(bar_);
        connect(item, &TPagerItem::Clicked, this, [this](TPagerItem* it) { ItemClick(it); });
        items_.push_back(item);
    }
    return items_[size_t(index)];
}

// Clears the bar for a single page. The panel itself stays visible, and the width falls back to
// the left margin.
void TPager::HideItems()
{
    bar_->show();
    for (TPagerItem* item : items_)
        item->Park();
    guider_->hide();
    guider_->move(guider_->x(), -100);
    barWidth_ = 10;
}

// Lays the items out from left to right: previous, page 1, a left ellipsis, the window around the
// current page, a right ellipsis, the last page, next. With 7 shown numbers, page 10 of 20 gives 1
// ... 7 to 13 ... 20.
void TPager::Rebuild()
{
    if (info_.PageCount <= 1) {
        HideItems();
        return;
    }
    // A count that shrank below the shown page: show the last page and let the owner fetch it.
    const bool clamped = info_.CurrentPage > info_.PageCount;
    // The flags were worked out for the old page, so they are recomputed before the buttons are
    // drawn from them.
    if (clamped) {
        info_.CurrentPage = info_.PageCount;
        UpdateNavState();
    }
    bar_->show();
    const int cur = info_.CurrentPage, count = info_.PageCount, shown = options_.ShownNumbers;
    int x = 10, used = 0;
    // A reused item may have been of another kind in the last bar, so its kind, page, caption,
    // font, colour, enabled state and size are all set again.
    auto place = [&](TPagerItemKind kind, int page, bool current = false, bool enabled = true) {
        TPagerItem* item = EnsureItem(used++);
        item->Info.Kind = kind;
        item->Info.Page = page;
        item->Info.Caption = KindCaption(kind, page);
        item->Current = current;
        QToolButton* b = item->Button();
        b->setText(item->Info.Caption);
        QFont f = b->font();
        f.setBold(current);
        b->setFont(f);
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, current   ? bar_->palette().color(QPalette::Highlight)
                                         : enabled ? bar_->palette().color(QPalette::WindowText)
                                                   : QColor(0xC0, 0xC0, 0xC0));
        b->setPalette(p);
        b->setEnabled(enabled);
        const int w = KindWidth(kind);
        item->setGeometry(x, 6, w, 22);
        b->setGeometry(0, 0, w, 22);
        item->show();
        x += w + options_.ItemSpacing;
        return item;
    };
    // On page 1 this holds page 0, but the button is disabled then and cannot be clicked.
    place(TPagerItemKind::Prev, cur - 1, false, info_.HasPrev);
    place(TPagerItemKind::First, 1, cur == 1);
    const int h = shown / 2;
    bool ellipsis = false;
    TPagerItem* left = nullptr;
    // With 7 shown numbers h is 3, so the left ellipsis first appears on page 6.
    if (cur - 2 > h) {
        left = place(TPagerItemKind::Ellipsis, -1);
        ellipsis = true;
    }
    int s = 2;
    if (left) {
        // Near the end the window starts at a fixed place: pages 18 to 20 of 20 start at 13.
        // Elsewhere it starts three before the current page, so page 10 starts at 7.
        s = count - cur < h ? count - shown : cur - (shown - 1) / 2;
        if (s < 3)
            s = 3;
        if (s == 3) {  // no gap to skip: the ellipsis stands for page 2
            left->Info.Kind = TPagerItemKind::Page;
            left->Info.Page = 2;
            left->Info.Caption = QStringLiteral("2");
            left->Button()->setText(left->Info.Caption);
            left->resize(KindWidth(TPagerItemKind::Page), 22);
            left->Button()->resize(left->size());
            // Takes back the 3 pixels between the two widths, so the next item keeps its normal
            // gap. The ellipsis flag stays set, so the go-to box is still shown.
            x -= 3;
        }
    }
    int inWindow = 0;
    for (int p = s; p < cur; ++p, ++inWindow)
        place(TPagerItemKind::Page, p);
    // When page 1 is current it was already drawn as the first item.
    if (cur != 1) {
        place(TPagerItemKind::Page, cur, true);
        ++inWindow;
    }
    int j = cur + 1;
    // Fills the window up to the shown number, stopping before the last page, which has its own
    // item.
    for (int r = shown - inWindow; j < count && r > 0; ++j, --r)
        place(TPagerItemKind::Page, j);
    // If just one page is left in the gap it is drawn instead of an ellipsis. Page 1 of 10 shows 2
    // to 8, then 9, then 10.
    if (j == count - 1) {
        place(TPagerItemKind::Page, j);
    } else if (j < count - 1) {
        place(TPagerItemKind::Ellipsis, -1);
        ellipsis = true;
    }
    if (cur != count)
        place(TPagerItemKind::Last, count);
    TPagerItem* next = place(TPagerItemKind::Next, cur + 1, false, info_.HasNext);
    if (ellipsis) {
        guider_->Build();
        guider_->move(x + 20, 6);
        guider_->show();
        barWidth_ = guider_->geometry().right() + 1;
    } else {
        guider_->hide();
        guider_->move(100, -1000);
        barWidth_ = next->geometry().right() + 1;
    }
    // Parks what a longer earlier bar left behind.
    for (size_t i = size_t(used); i < items_.size(); ++i)
        items_[i]->Park();
    built_ = true;
    // Raised last, when the bar is complete, because the owner's callback may call back into the
    // pager.
    if (clamped)
        RaisePage();
}

void TPager::RaisePage()
{
    if (mode_ == 1 && OnPageSql)
        OnPageSql(this, GetPageSql());
    else if (mode_ == 2 && OnPageInfo)
        OnPageInfo(this, info_);
}

// Unlike GotoPage, a click on the current page raises the callback again. The page needs no range
// check here because Rebuild put it on the item.
void TPager::ItemClick(TPagerItem* item)
{
    if (!built_ || !item || item->Info.Kind == TPagerItemKind::Ellipsis)
        return;
    info_.CurrentPage = item->Info.Page;
    UpdateNavState();
    RaisePage();
}

// Ignores the page already shown and pages outside 1 to PageCount, which is where a too large
// number from the go-to box ends. The callback is chosen by which one is set, the query callback
// first.
void TPager::GotoPage(int page)
{
    if (!built_ || page == info_.CurrentPage || page <= 0 || page > info_.PageCount)
        return;
    info_.CurrentPage = page;
    UpdateNavState();
    if (OnPageSql)
        OnPageSql(this, GetPageSql());
    else if (OnPageInfo)
        OnPageInfo(this, info_);
}
