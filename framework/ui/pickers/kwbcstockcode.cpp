/*
 * Turns typed text into one chosen security, held as an inter code. The edit's key and
 * input-method handlers pass typed text to SearchTyped, which fills the popup list; choosing a row
 * there hands its third field to TBcStockCode::SetInterCode, which sets code, name, market and
 * type together. Validate resolves text that has no choice yet and then checks the market and type
 * limits. The edit and the list both point back to the owner and read its options, and the list
 * never takes the focus, so the edit handles the keys for it.
 */
#include "framework/ui/pickers/kwbcstockcode.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwstockcodeselecter.h"
#include "framework/ui/pickers/kwstockselecterqh.h"
#include "framework/ui/pickers/pyindexunit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace {
// Applied in the common list mode both by the search and by CheckLimits, so a type left out of the
// list is also refused when validated.
const QString kCommonExclusions = QStringLiteral("t,u,v,w,b,e,l,o,x,A,7,c,g,i,m");
const QColor kPurple(0x80, 0, 0x80);

// Type lists come one letter a type or comma-joined.
bool InTypeList(const QString& type, const QString& list)
{
    // Empty input counts as not listed, so an empty exclude list excludes nothing. For an include
    // list empty means no limit, and CheckLimits has to test that itself.
    if (list.isEmpty() || type.isEmpty())
        return false;
    if (list.contains(QLatin1Char(',')))
        return IsInList(type, list, false, QLatin1Char(','));
    // The size test keeps a type such as "ab" from matching as a substring of "abc".
    return type.size() == 1 && list.contains(type);
}

QString CommaJoined(const QString& list)
{
    if (list.contains(QLatin1Char(',')))
        return list;
    QStringList out;
    // "abc" becomes "a,b,c".
    for (QChar c : list)
        out << QString(c);
    return out.join(QLatin1Char(','));
}

// Characters of Text covered by the GBK bytes [from, from + len).
std::pair<int, int> CharSpan(const QString& text, int from, int len)
{
    // In "A中B" the bytes [1, 3) are the middle character: start becomes 1 when one byte has been
    // counted, end becomes 2 when three have, and the result is {1, 1}. A range that runs past the
    // text ends at its last character.
    int bytes = 0, start = -1, end = int(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (start < 0 && bytes >= from)
            start = i;
        if (bytes >= from + len) {
            end = i;
            break;
        }
        bytes += text.at(i).unicode() < 0x80 ? 1 : 2;
    }
    // The range starts at or after the end of the text: an empty span there marks nothing.
    if (start < 0)
        return {int(text.size()), 0};
    return {start, end - start};
}
}  // namespace

// ---- TBcStockCodeList ----

TBcStockCodeList::TBcStockCodeList(TBcStockCode* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      owner_(owner)
{
    setObjectName(QStringLiteral("lstStockCode"));
    // The focus has to stay in the edit, which handles the arrow, Enter and Tab keys for the list
    // and hides it on losing the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends move events only while a button is held, and the selection would
    // not follow the pointer.
    setMouseTracking(true);
    hide();
}

int TBcStockCodeList::RowHeight() const
{
    // The floor of 12 also keeps RowAt from dividing by zero when the edit is very low.
    return qMax(12, owner_->CodeEdit()->height() - 2);
}

int TBcStockCodeList::MinimumListWidth() const
{
    int w = owner_->CodeEdit()->width();
    if (owner_->SearchBtnVisible())
        w += owner_->SearchButton()->width();
    return w;
}

void TBcStockCodeList::FitWidth()
{
    // Field 2 is the inter code: the row carries it for the choice but does not draw it, so it
    // gets no column width.
    const int parts[3] = {0, 1, 3};
    int total = 0;
    for (int c = 0; c < 3; ++c) {
        widths_[c] = MaxItemTextWidth(font(), Items, parts[c], QLatin1Char('|'));
        total += widths_[c];
    }
    // Eight rows fit in the list, so the wider allowance begins with the ninth item.
    total += Items.size() < 9 ? 5 : 20;
    resize(qMax(MinimumListWidth(), total), height());
}

void TBcStockCodeList::ShowList()
{
    TBcStockCodeEdit* edit = owner_->CodeEdit();
    move(edit->mapToGlobal(QPoint(0, edit->height() + 1)));
    // Always eight rows high plus a pixel of border above and below: 162 for rows of 20. The width
    // is kept as it is, so FitWidth has to run before this.
    resize(width(), 8 * RowHeight() + 2);
    shown_ = true;
    show();
    raise();
    update();
}

void TBcStockCodeList::HideList()
{
    shown_ = false;
    hide();
    resize(MinimumListWidth(), height());
}

void TBcStockCodeList::SetSelected(int row)
{
    // Any row outside Items, such as the -1 of a search without a result index, means no
    // selection. Items must therefore be filled before a row is selected.
    selected_ = row >= 0 && row < Items.size() ? row : -1;
    EnsureVisible();
    update();
}

void TBcStockCodeList::EnsureVisible()
{
    if (selected_ < 0)
        return;
    // Scrolls by the least that brings the row into the eight visible ones: with top_ at 0,
    // selecting row 10 moves top_ to 3 and shows rows 3 to 10.
    if (selected_ < top_)
        top_ = selected_;
    else if (selected_ >= top_ + 8)
        top_ = selected_ - 7;
}

int TBcStockCodeList::RowAt(int y) const
{
    // With top_ at 3 and rows of 20, y = 45 gives 3 + 44 / 20 = 5. At y = 0 the division would
    // round -1 / 20 to 0 and hit the first visible row, hence the y >= 1 test below.
    const int row = top_ + (y - 1) / RowHeight();
    return y >= 1 && row < Items.size() ? row : -1;
}

int TBcStockCodeList::PinyinMatchLength(const QByteArray& Name, const QByteArray& Search, int Start)
{
    // Counts the GBK bytes of Name that the match covers. A single-byte search letter may stand
    // for a two-byte character, and each such pair adds one byte: "ZGA" against "中国A" from Start 1
    // gives 3 + 2 = 5.
    int extra = 0;
    // Start counts from 1, the byte index from 0.
    qsizetype i = qMax(0, Start - 1), j = 0;
    while (j < Search.size() && i < Name.size()) {
        if (uchar(Name.at(i)) >= 0x81) {
            if (uchar(Search.at(j)) < 0x80) {
                ++extra;
                j += 1;
            } else {
                // Both sides hold a two-byte character here, so Search.size() already counts both
                // bytes.
                j += 2;
            }
            i += 2;
        } else {
            ++i;
            ++j;
        }
    }
    return int(Search.size()) + extra;
}

void TBcStockCodeList::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const int rh = RowHeight();
    const QFontMetrics fm(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fmb(bold);
    const QString upperSearch = SearchText.toUpper();
    // The name match is worked out in GBK bytes, not in characters, so both sides are encoded and
    // CharSpan turns the result back into character positions.
    const QByteArray searchGbk = GbkEncode(upperSearch);
    for (int row = top_; row < Items.size() && row < top_ + 8; ++row) {
        const QRect r(1, 1 + (row - top_) * rh, width() - 2, rh);
        const bool sel = row == selected_;
        p.fillRect(r, sel ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base));
        const QColor normal = sel ? palette().color(QPalette::HighlightedText) : QColor(Qt::black);
        const QString item = Items.at(row);
        const int baseY = r.top() + 2 + fm.ascent();
        // This row has no fields to split, so it is drawn whole and without a mark.
        if (item == kShowAllRow) {
            p.setFont(font());
            p.setPen(sel ? normal : QColor(Qt::blue));
            p.drawText(r.left() + 2, baseY, item);
            continue;
        }
        // Draws Text at x with the characters [from, from + len) in purple bold.
        auto drawMarked = [&](int x, const QString& text, int from, int len) {
            // A len of 0 leaves the middle part empty, and the whole text comes out in the normal
            // font.
            const QString parts[3] = {text.left(from), text.mid(from, len), text.mid(from + len)};
            for (int k = 0; k < 3; ++k) {
                const bool mark = k == 1 && Highlight && len > 0;
                p.setFont(mark ? bold : font());
                // On the selected row the mark stays bold but takes the highlight text colour
                // rather than purple.
                p.setPen(mark && !sel ? kPurple : normal);
                p.drawText(x, baseY, parts[k]);
                // The next part starts where this one ends, so its width must come from the
                // metrics of the font it was drawn with.
                x += (mark ? fmb : fm).horizontalAdvance(parts[k]);
            }
        };
        const QString code = GetSeparatedField(item, 0, QLatin1Char('|'));
        const QString name = GetSeparatedField(item, 1, QLatin1Char('|'));
        const QString fourth = GetSeparatedField(item, 3, QLatin1Char('|'));
        int codeFrom = -1, nameFrom = 0, nameLen = 0;
        if (!SearchText.isEmpty()) {
            codeFrom = int(code.toUpper().indexOf(upperSearch));
            const QByteArray nameGbk = GbkEncode(name.toUpper());
            // A position above 0 is a match and counts from 1, so CharSpan gets pos - 1.
            if (const int pos = PinyinPos(searchGbk, nameGbk); pos > 0) {
                const auto span = CharSpan(name, pos - 1, PinyinMatchLength(nameGbk, searchGbk, pos));
                nameFrom = span.first;
                nameLen = span.second;
            }
        }
        // A codeFrom of -1 becomes position 0 with length 0, which marks nothing.
        drawMarked(r.left() + 2, code, qMax(0, codeFrom), codeFrom >= 0 ? int(SearchText.size()) : 0);
        drawMarked(r.left() + widths_[0] + 2, name, nameFrom, nameLen);
        p.setFont(font());
        p.setPen(normal);
        p.drawText(r.left() + widths_[0] + widths_[1] + 2, baseY, fourth);
    }
}

void TBcStockCodeList::mouseMoveEvent(QMouseEvent* e)
{
    const int row = RowAt(int(e->position().y()));
    // A position off the rows keeps the selection, and moves within one row cause no repaint.
    if (row >= 0 && row != selected_)
        SetSelected(row);
}

void TBcStockCodeList::mouseReleaseEvent(QMouseEvent* e)
{
    const int row = RowAt(int(e->position().y()));
    if (row >= 0)
        emit RowClicked(row);
}

void TBcStockCodeList::wheelEvent(QWheelEvent* e)
{
    // Qt reports 120 for one notch of a common wheel, so a notch scrolls one row, upwards when the
    // delta is positive. The selection stays where it is.
    const int steps = e->angleDelta().y() / 120;
    // The last eight rows stay in view. With 5 items, 5 - 8 would put the upper bound below the
    // lower one, so qMax lifts it to 0.
    top_ = qBound(0, top_ - steps, qMax(0, int(Items.size()) - 8));
    update();
}

// ---- TBcStockCodeEdit ----

TBcStockCodeEdit::TBcStockCodeEdit(TBcStockCode* owner) : TKwEdit(owner), owner_(owner)
{
    setObjectName(QStringLiteral("edtStockCode"));
    FitDesignedHeight(this);
    SetMaxLength(20);
    // Marks that no text has passed yet. An empty string would not do, because an empty edit would
    // then equal it and Validate would accept it unchecked.
    lastValid_ = QStringLiteral("\001");
    connect(this, &QLineEdit::textChanged, this, [this] { lastValid_ = QStringLiteral("\001"); });
}

void TBcStockCodeEdit::changeEvent(QEvent* e)
{
    TKwEdit::changeEvent(e);
    // The owner takes its own fixed height from the edit, so it has to be laid out again when the
    // edit's height is refitted.
    if ((e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange) && FitDesignedHeight(this)) {
        owner_->updateGeometry();
        owner_->Relayout();
    }
}

int TBcStockCodeEdit::Search(QStringList& Items, const QString& Text, int Limit) const
{
    // Stays -1, no selection, if the callback does not run.
    int index = -1;
    // The two lists are joined with no separator: "a,b" and "t,u" make "a,bt,u". Taking the commas
    // out afterwards leaves one letter a type, "abtu".
    const QString exclude = StripCommas(owner_->StockTypeLimit()->Exclude() + owner_->ListModeExclusions());
    pickercache::With<IStockInfo>("StockInfo", [&](IStockInfo* s) {
        index = s->SearchStocks(Items, Text, owner_->StockTypeLimit()->Include(), exclude, owner_->MarketLimit(), 0,
                                owner_->UseHotKey, owner_->GetStatusFilter(), Limit);
    });
    return index;
}

void TBcStockCodeEdit::SearchTyped()
{
    TBcStockCodeList* list = owner_->List();
    const QString t = text();
    // Nothing to search for: an emptied edit also gives up the security chosen before.
    if (t.isEmpty()) {
        list->HideList();
        owner_->SetInterCode(QString());
        return;
    }
    list->SearchText = t;
    const int index = Search(list->Items, t, owner_->ItemCount);
    // A full page means there may be more. With ItemCount 20, 20 hits get the extra row and 19 do
    // not.
    if (owner_->ItemCount > 0 && list->Items.size() >= owner_->ItemCount)
        list->Items << kShowAllRow;
    list->FitWidth();
    list->ShowList();
    list->SetSelected(index);
    // Typing voids the earlier choice. An empty inter code clears the name but leaves the edit's
    // text, so what was typed stays.
    owner_->SetInterCode(QString());
}

void TBcStockCodeEdit::ShowAllMatches()
{
    TBcStockCodeList* list = owner_->List();
    // A limit of 0 asks for all matches, and no show-all row is added, so choosing from this list
    // cannot lead back here.
    const int index = Search(list->Items, text(), 0);
    list->FitWidth();
    list->ShowList();
    list->SetSelected(index);
}

void TBcStockCodeEdit::ChooseSelected()
{
    TBcStockCodeList* list = owner_->List();
    const int row = list->Selected();
    if (row >= 0 && list->Items.at(row) == kShowAllRow) {
        ShowAllMatches();
        return;
    }
    // With no row selected the inter code is empty: the list closes and any earlier choice is
    // dropped.
    const QString inter = row >= 0 ? GetSeparatedField(list->Items.at(row), 2, QLatin1Char('|')) : QString();
    list->HideList();
    owner_->SetInterCode(inter);
}

// Tab belongs to the list while it is shown, so it comes here rather than to the focus chain.
bool TBcStockCodeEdit::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab with Ctrl, Alt or Shift is left to the base class. Returning true for plain Tab
        // keeps QWidget from also moving the focus.
        if (k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
            keyPressEvent(k);
            return true;
        }
    }
    return TKwEdit::event(e);
}

void TBcStockCodeEdit::keyPressEvent(QKeyEvent* e)
{
    int key = e->key();
    // The hook runs before the switch, so it sees the keys that the switch then consumes as well.
    if (owner_->OnKeyDown)
        owner_->OnKeyDown(owner_, key, e->modifiers());
    TBcStockCodeList* list = owner_->List();
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The first Enter or Tab takes the selected row and closes the list, the next one moves on
        // to the following control. On the show-all row the list stays open instead.
        if (list->Shown())
            ChooseSelected();
        else
            FocusNextControl(owner_, this, true, true);
        e->accept();
        return;
    case Qt::Key_Escape:
        list->HideList();
        e->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (list->Shown() && !list->Items.isEmpty()) {
            const int last = int(list->Items.size()) - 1;
            // Without a selection, at -1, both Down and Up land on row 0; at either end the
            // selection stays put.
            const int row = qBound(0, list->Selected() + (key == Qt::Key_Down ? 1 : -1), last);
            list->SetSelected(row);
            if (list->Items.at(row) != kShowAllRow) {
                // Moving through the list only previews a code. The blocker keeps textChanged from
                // resetting lastValid_, and the inter code is not set until ChooseSelected runs.
                const QSignalBlocker block(this);
                setText(GetSeparatedField(list->Items.at(row), 0, QLatin1Char('|')));
            }
            e->accept();
            return;
        }
        break;
    default:
        break;
    }
    // Tested after the switch, so that Tab, Enter and Escape still work in a read-only picker
    // while typing does not.
    if (owner_->ReadOnly())
        return;
    const QString typed = e->text();
    if (!typed.isEmpty() && owner_->OnKeyPress) {
        QChar ch = typed.at(0);
        owner_->OnKeyPress(owner_, ch);
        // A null character from the hook drops the key. Otherwise the base class gets the event
        // itself, not ch.
        if (ch.isNull())
            return;
    }
    const QString before = text();
    TKwEdit::keyPressEvent(e);
    // Comparing the text skips the search for a key that changed nothing, such as a character
    // refused at the maximum length.
    if (!typed.isEmpty() && (typed.at(0).isPrint() || key == Qt::Key_Backspace) && text() != before)
        SearchTyped();
}

void TBcStockCodeEdit::keyReleaseEvent(QKeyEvent* e)
{
    int key = e->key();
    if (owner_->OnKeyUp)
        owner_->OnKeyUp(owner_, key, e->modifiers());
    TKwEdit::keyReleaseEvent(e);
}

// A composing input method shows half a character: only what it commits searches.
void TBcStockCodeEdit::inputMethodEvent(QInputMethodEvent* e)
{
    const bool committed = !e->commitString().isEmpty();
    TKwEdit::inputMethodEvent(e);
    if (committed && !owner_->ReadOnly())
        SearchTyped();
}

void TBcStockCodeEdit::focusOutEvent(QFocusEvent* e)
{
    // A window manager that activates the list anyway does not count as leaving the edit.
    if (QApplication::activeWindow() == owner_->List() || e->reason() == Qt::ActiveWindowFocusReason)
        QTimer::singleShot(0, this, [this] {
            // Runs once the current event is done, when the active window has settled. If the list
            // took the activation it goes back to the edit's window; if the edit has its focus
            // again the list stays; otherwise it is hidden. With this as context, the call lapses
            // if the edit is destroyed first.
            if (QApplication::activeWindow() == owner_->List())
                window()->activateWindow();
            else if (!hasFocus())
                owner_->List()->HideList();
        });
    else
        owner_->List()->HideList();
    TKwEdit::focusOutEvent(e);
}

void TBcStockCodeEdit::wheelEvent(QWheelEvent* e)
{
    // While the list is open the wheel scrolls it even with the pointer over the edit.
    if (owner_->List()->Shown())
        QApplication::sendEvent(owner_->List(), e);
    else
        TKwEdit::wheelEvent(e);
}

void TBcStockCodeEdit::ResetValidation()
{
    TKwEdit::ResetValidation();
    // Unchanged text sends no textChanged, so the remembered text has to be dropped here or
    // Validate would still accept it without checking.
    lastValid_ = QStringLiteral("\001");
}

bool TBcStockCodeEdit::ResolveCode(const QString& Text, bool Show)
{
    // A choice already made stands and Text is not looked at. A caller that wants Text resolved
    // must clear the inter code first, as SetStockCode does.
    if (!owner_->GetInterCode().isEmpty())
        return true;
    QStringList work;
    Search(work, Text, 0);
    // Several matches leave the choice open. An optional field accepts that and holds no security;
    // otherwise the result is false, and with Show the list opens on its first row for the user to
    // pick.
    if (work.size() >= 2) {
        if (owner_->AllowEmpty()) {
            owner_->SetInterCode(QString());
            return true;
        }
        TBcStockCodeList* list = owner_->List();
        if (Show) {
            list->SearchText = Text;
            list->Items = work;
            list->FitWidth();
            list->ShowList();
            list->SetSelected(0);
        } else {
            list->HideList();
        }
        return false;
    }
    if (work.size() == 1) {
        owner_->SetInterCode(GetSeparatedField(work.first(), 2, QLatin1Char('|')));
        return true;
    }
    // This lookup gets neither the type nor the market limits, so it can find a security that the
    // search left out. Validate then has CheckLimits refuse it with a message that names the
    // limit.
    pickercache::With<IStockInfo>("StockInfo", [&](IStockInfo* s) { s->FindByCode(work, Text); });
    if (!work.isEmpty()) {
        owner_->SetInterCode(GetSeparatedField(work.first(), 2, QLatin1Char('|')));
        return true;
    }
    // An optional field accepts unknown text, again without an inter code.
    if (owner_->AllowEmpty())
        return true;
    // SetStockCode passes false, so a code set by the program brings up no message and moves no
    // focus.
    if (Show) {
        ShowMessageBox(QStringLiteral("证券代码不存在，请重新输入。"), QStringLiteral("提示"));
        setFocus(Qt::OtherFocusReason);
        selectAll();
    }
    return false;
}

bool TBcStockCodeEdit::CheckLimits(const QString& InterCode)
{
    // Filled inside the callback as decoded copies, so the stock record is not used after With
    // returns. A value that stays empty skips its check below.
    QString market, type;
    pickercache::With<IStockInfo>("StockInfo", [&](IStockInfo* s) {
        if (const RStockinfo* r = s->GetStock(InterCode)) {
            market = GbkDecode(r->Market);
            type = GbkDecode(r->StockType);
        }
    });
    const QString limit = owner_->MarketLimit();
    if (!market.isEmpty() && !limit.isEmpty() && !IsInList(market, limit, false, QLatin1Char(','))) {
        QString allowed, current;
        pickercache::With<IMarketinfo>("Marketinfo", [&](IMarketinfo* m) {
            m->GetMarketNames(1, limit, allowed);
            m->GetMarketNames(1, market, current);
        });
        QString msg = QStringLiteral("输入的证券不符合市场限制!当前证券市场为: ") + current;
        if (!allowed.isEmpty())
            msg += QStringLiteral(",允许的证券市场为:") + allowed;
        ShowMessageBox(msg + QStringLiteral("。"), QStringLiteral("提示"));
        return false;
    }
    if (!type.isEmpty()) {
        const QString include = owner_->StockTypeLimit()->Include();
        // An empty include list admits every type, and exclusion wins over inclusion: with include
        // "ab" and exclude "b", type "b" is refused.
        const bool ok = (include.isEmpty() || InTypeList(type, include)) &&
                        !InTypeList(type, owner_->StockTypeLimit()->Exclude()) &&
                        !InTypeList(type, owner_->ListModeExclusions());
        if (!ok) {
            QString current, allowed;
            pickercache::With<IStockType>("StockType", [&](IStockType* t) {
                t->GetStockTypeNames(1, type, current);
                // A type refused by exclusion alone has no include list to name, so the message
                // then gives just the current type.
                if (!include.isEmpty())
                    t->GetStockTypeNames(1, CommaJoined(include), allowed);
            });
            QString msg = QStringLiteral("输入的证券不符合证券类别限制。当前证券类别为: ") + current;
            if (!allowed.isEmpty())
                msg += QStringLiteral(",允许的证券类别为:") + allowed;
            ShowMessageBox(msg + QStringLiteral("。"), QStringLiteral("提示"));
            return false;
        }
    }
    owner_->SetInterCode(InterCode);
    return true;
}

bool TBcStockCodeEdit::Validate()
{
    const QString t = text();
    // Text that has passed is not searched again and brings up no second message; any textChanged
    // or ResetValidation clears this memory.
    if (t == lastValid_)
        return true;
    // The base check comes first, and if it fails nothing is searched and no list opens.
    bool ok = TKwEdit::Validate() && ResolveCode(t, true);
    // Passing without an inter code is the optional case, where there is no security to hold
    // against the limits.
    if (ok && !owner_->GetInterCode().isEmpty()) {
        ok = CheckLimits(owner_->GetInterCode());
        if (!ok)
            owner_->SetInterCode(QString());  // a refused security must not stay chosen
    }
    // The hook runs last and only for input that has passed so far; ok is read again after it.
    if (ok && owner_->OnValidate)
        owner_->OnValidate(this, ok);
    // A failure is not remembered, so the same text is checked again next time.
    if (ok)
        lastValid_ = t;
    else
        selectAll();
    return ok;
}

// ---- TBcStockCode ----

TBcStockCode::TBcStockCode(QWidget* parent)
    : TBcWinControl(parent), codeLabel_(new QLabel(this)), nameLabel_(new QLabel(this)), edit_(new TBcStockCodeEdit(this)),
      name_(new TKwStaticText(QString(), this)), button_(new QToolButton(this)), list_(new TBcStockCodeList(this)),
      typeLimit_(new TCustomValue(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the picker as a whole lands in the edit.
    setFocusProxy(edit_);
    codeLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    nameLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    name_->setObjectName(QStringLiteral("txtStockName"));
    name_->setFrameShape(QFrame::Panel);
    name_->setFrameShadow(QFrame::Sunken);
    name_->setAutoFillBackground(true);
    QPalette sky = name_->palette();
    sky.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));  // sky blue
    name_->setPalette(sky);
    name_->setFixedHeight(22);
    button_->setObjectName(QStringLiteral("btnSearch"));
    button_->setFocusPolicy(Qt::NoFocus);
    // The icon is the left half of the loaded picture. If loading throws KwError the button shows
    // an ellipsis, and the picker is still built.
    try {
        QPixmap glyphs;
        LoadPngResource(glyphs, QStringLiteral("searchbtn"));
        button_->setIcon(QIcon(glyphs.copy(0, 0, glyphs.width() / 2, glyphs.height())));
    } catch (const KwError&) {
        button_->setText(QStringLiteral("…"));
    }
    button_->hide();
    connect(button_, &QToolButton::clicked, this, &TBcStockCode::SearchButtonClick);
    connect(list_, &TBcStockCodeList::RowClicked, this, [this](int row) {
        // A click does what ChooseSelected does, but for the clicked row. value() gives an empty
        // string for a row that is out of range.
        if (list_->Items.value(row) == kShowAllRow) {
            edit_->ShowAllMatches();
            return;
        }
        const QString inter = GetSeparatedField(list_->Items.value(row), 2, QLatin1Char('|'));
        list_->HideList();
        SetInterCode(inter);
    });
    SetCaptionCode(QStringLiteral("证券代码"));
    SetCaptionName(QStringLiteral("证券名称"));
    resize(203, height());
    Relayout();
}

TBcStockCode::~TBcStockCode()
{
    // The edit's focus-out reads the picker: let it go while the picker is still whole.
    if (edit_->hasFocus())
        edit_->clearFocus();
}

void TBcStockCode::SetAllowEmpty(bool on)
{
    allowEmpty_ = on;
    edit_->AllowEmpty = on;
    // The length limits depend on allowEmpty_, so they are worked out again for the same markets.
    SetMarketLimit(marketLimit_);
}

void TBcStockCode::SetCodePosition(TCodePosition p)
{
    position_ = p;
    Relayout();
}

void TBcStockCode::SetCaptionCode(const QString& c)
{
    captionCode_ = c;
    // The label has to be resized before Relayout, which reads its width when no label width is
    // set.
    codeLabel_->setText(c + QLatin1Char(':'));
    codeLabel_->adjustSize();
    edit_->SetCaption(c);
    Relayout();
}

void TBcStockCode::SetCaptionName(const QString& c)
{
    captionName_ = c;
    nameLabel_->setText(c + QLatin1Char(':'));
    nameLabel_->adjustSize();
    Relayout();
}

void TBcStockCode::SetSearchBtnVisible(bool on)
{
    searchVisible_ = on;
    button_->setVisible(on);
    Relayout();
}

void TBcStockCode::SetLabelWidth(int w)
{
    // A value below 1 means the code label's own width, in Relayout and in both size hints.
    labelWidth_ = w;
    Relayout();
    updateGeometry();
}

void TBcStockCode::SetListMode(TListMode m)
{
    listMode_ = m;
}

QString TBcStockCode::ListModeExclusions() const
{
    return listMode_ == TListMode::smCommon ? kCommonExclusions : QString();
}

void TBcStockCode::SetMarketLimit(const QString& markets)
{
    marketLimit_ = markets;
    int longest = 0, shortest = 0;
    bool known = false;
    // An optional field skips the lookup and keeps 0 to 20 characters, so that empty text meets
    // the minimum length. If the markets give 5 and 6, the edit takes at most 6 characters and
    // needs at least 5.
    if (!allowEmpty_)
        pickercache::With<IMarketinfo>("Marketinfo",
                                       [&](IMarketinfo* m) { known = m->GetCodeLength(markets, longest, shortest); });
    edit_->SetMaxLength(known ? longest : 20);
    edit_->SetMinLength(known ? shortest : 0);
}

void TBcStockCode::SetShowStockName(bool on)
{
    showName_ = on;
    Relayout();
}

void TBcStockCode::SetReadOnly(bool on)
{
    if (on == readOnly_)
        return;
    readOnly_ = on;
    edit_->SetReadOnly(on);
    // A read-only edit can still be clicked into but is passed over by Tab.
    edit_->setFocusPolicy(on ? Qt::ClickFocus : Qt::StrongFocus);
    button_->setEnabled(!on);
}

void TBcStockCode::SetSpaceWidth(int w)
{
    spaceWidth_ = w;
    Relayout();
}

QString TBcStockCode::GetStockCode() const
{
    return edit_->GetValueText();
}
QString TBcStockCode::GetStockName() const
{
    return name_->text();
}

void TBcStockCode::SetInterCode(const QString& InterCode)
{
    QString code, name;
    // Cleared before the lookup, so an empty or unknown inter code leaves no market or type of the
    // previous security behind.
    market_.clear();
    stockType_.clear();
    if (!InterCode.isEmpty())
        pickercache::With<IStockInfo>("StockInfo", [&](IStockInfo* s) {
            if (const RStockinfo* r = s->GetStock(InterCode)) {
                market_ = GbkDecode(r->Market);
                stockType_ = GbkDecode(r->StockType);
                code = GbkDecode(r->ReportCode);
                name = GbkDecode(r->Name);
            }
        });
    const QString before = interCode_;
    // An inter code that is not found ends like an empty one: no choice and no name, with the
    // edit's text left alone.
    if (!code.isEmpty()) {
        interCode_ = InterCode;
        // Writing the code of a chosen security is not an edit by the user, so it must not reset
        // lastValid_ through textChanged.
        const QSignalBlocker block(edit_);
        edit_->setText(code);
        name_->setText(name);
    } else {
        interCode_.clear();
        name_->clear();
    }
    // Called last, when all fields agree, and only if the inter code differs: setting the same
    // security twice reports one change.
    if (before != interCode_ && OnChange)
        OnChange(this);
}

void TBcStockCode::SetStockCode(const QString& Code)
{
    // Must come first, since ResolveCode returns at once while an inter code is set. Going from
    // one security to another can therefore call OnChange twice, for the clearing and for the new
    // choice.
    SetInterCode(QString());
    edit_->SetValueText(Code);
    edit_->ResolveCode(Code, false);
}

void TBcStockCode::Clear()
{
    SetInterCode(QString());
    // SetInterCode leaves the text in place when it clears the choice, so the edit is emptied
    // separately.
    edit_->clear();
    edit_->ResetValidation();
}

bool TBcStockCode::Validate()
{
    const bool ok = edit_->Validate();
    if (!ok)
        edit_->setFocus(Qt::OtherFocusReason);
    return ok;
}

void TBcStockCode::ResetValidation()
{
    edit_->ResetValidation();
}

void TBcStockCode::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
    edit_->setFocus(Qt::OtherFocusReason);
}

QString TBcStockCode::GetStatusFilter() const
{
    return StockStatus == TStockStatusMode::ssmNormal ? QStringLiteral("1,2") : QString();
}

TfrmBaseStockSelecter* TBcStockCode::GetSelecter()
{
    // Each call builds a new form, so a pointer from an earlier call is dead after this. Setting
    // the member to null at once leaves no stale pointer if the switch returns or throws.
    delete selecter_;
    selecter_ = nullptr;
    switch (StockSelecterType) {
    case TStockSelecterType::sstNone:
        return nullptr;
    case TStockSelecterType::sstStockA:
        selecter_ = new TfrmBaseStockSelecter(this);
        break;
    case TStockSelecterType::sstStockQH:
        selecter_ = new TfrmStockSelecterQH(this);
        break;
    default:
        throw KwError(QStringLiteral("暂不支持的类型!"));
    }
    return selecter_;
}

void TBcStockCode::SearchButtonClick()
{
    // Runs before GetSelecter, so the handler can still set StockSelecterType.
    if (OnSearchBtnClick)
        OnSearchBtnClick(this);
    TfrmBaseStockSelecter* form = GetSelecter();
    if (!form) {
        ShowMessageBox(QStringLiteral("当前功能不可用!如果需要使用，请设置属性<StockSelecterType>!"),
                       QStringLiteral("提示"));
        return;
    }
    form->SetStatusFilter(GetStatusFilter());
    // Cancelling, or accepting without a security, keeps the current choice.
    if (form->exec() == QDialog::Accepted && !form->ChosenInterCode().isEmpty())
        SetInterCode(form->ChosenInterCode());
}

void TBcStockCode::Relayout()
{
    const int editH = edit_->height();
    // The button is a square as high as the edit; when hidden it takes no width from the edit.
    const int b = searchVisible_ ? editH : 0;
    const int lw = labelWidth_ < 1 ? codeLabel_->width() : labelWidth_;
    const int w = width();
    auto placeLabel = [](QLabel* l, int right, int top, int h) {
        // Ends the label a pixel short of right and centres it: 14 high in a row of 22, it starts
        // 4 below top.
        l->move(right - l->width() - 1, top + (h - l->height()) / 2);
    };
    if (position_ == TCodePosition::cpTop) {
        const int h = editH + (showName_ ? name_->height() + spaceWidth_ : 0);
        // A change of height can bring on a resizeEvent and with it a nested Relayout. That one
        // sets the same height again, so it goes no deeper.
        setFixedHeight(h);
        placeLabel(codeLabel_, lw, 0, editH);
        edit_->setGeometry(lw, 0, qMax(0, w - lw - b), editH);
        button_->setGeometry(w - b, 0, b, b);
        const int y = editH + spaceWidth_;
        placeLabel(nameLabel_, lw, y, name_->height());
        name_->setGeometry(lw, y, qMax(0, w - lw), name_->height());
    } else {
        setFixedHeight(editH);
        // Each half gives up half the gap: width 400 and a gap of 10 put the code part in 0 to 195
        // and the name part from 205. With a label of 60 and a button of 22 the edit is 113 wide
        // and the button starts at 173.
        const int codeW = showName_ ? w / 2 - spaceWidth_ / 2 : w;
        placeLabel(codeLabel_, lw, 0, editH);
        edit_->setGeometry(lw, 0, qMax(0, codeW - lw - b), editH);
        button_->setGeometry(codeW - b, 0, b, b);
        const int nameLeft = w / 2 + spaceWidth_ / 2;
        placeLabel(nameLabel_, nameLeft + lw, 0, editH);
        name_->setGeometry(nameLeft + lw, 0, qMax(0, w - nameLeft - lw), editH);
    }
    if (!showName_) {
        // Both branches place the name widgets even when they are not shown, so here they go left
        // of the visible area as well as being hidden.
        nameLabel_->move(-nameLabel_->width() - 10, nameLabel_->y());
        name_->move(-name_->width() - 10, name_->y());
    }
    nameLabel_->setVisible(showName_);
    name_->setVisible(showName_);
}

QSize TBcStockCode::sizeHint() const
{
    constexpr int kNaturalCodeWidth = 147;
    const int lw = labelWidth_ < 1 ? codeLabel_->width() : labelWidth_;
    const int code = lw + kNaturalCodeWidth;
    // Two columns are needed only with the name beside the code: a label of 60 gives 207 alone, or
    // 424 for both with a gap of 10. Below the code, the name shares its column.
    const bool beside = position_ != TCodePosition::cpTop && showName_;
    return {beside ? 2 * code + spaceWidth_ : code, height()};
}

QSize TBcStockCode::minimumSizeHint() const
{
    constexpr int kLeastCodeWidth = 60;
    const int lw = labelWidth_ < 1 ? codeLabel_->width() : labelWidth_;
    // The search button takes its width from the edit, so the minimum adds it to keep 60 for the
    // text.
    const int code = lw + kLeastCodeWidth + (searchVisible_ ? edit_->height() : 0);
    const bool beside = position_ != TCodePosition::cpTop && showName_;
    return {beside ? 2 * code + spaceWidth_ : code, height()};
}

void TBcStockCode::resizeEvent(QResizeEvent* e)
{
    TBcWinControl::resizeEvent(e);
    Relayout();
}

void TBcStockCode::changeEvent(QEvent* e)
{
    TBcWinControl::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // The label widths follow the font, and Relayout places the edit by them, so they are
        // measured first.
        codeLabel_->adjustSize();
        nameLabel_->adjustSize();
        Relayout();
    }
}
