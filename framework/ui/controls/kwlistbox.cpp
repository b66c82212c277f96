/*
 * Shows each item's text as columns, split at MaskChar under a header, and prints the same rows as
 * a framed text table. SetSections supplies both layouts: Width in pixels goes to the header,
 * MinWidth in bytes shapes the printed cells. The delegate reads positions from the header at
 * every paint, so resizing or scrolling columns needs no change to the items. Print builds the
 * frame lines, hangs its hooks on the printer, feeds it the rows and removes the hooks again.
 */
#include "framework/ui/controls/kwlistbox.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwprinter.h"
#include "framework/ui/forms/frmprocessed.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace {

// Text padded with blanks to Width GBK bytes, as the printer counts cells.
QString PadBytes(const QString& text, int width, bool right)
{
    // A Chinese character takes two GBK bytes: "金额" counts 4 and gets 6 blanks in a cell of 10.
    const qsizetype bytes = GbkByteLength(text);
    // Longer text is kept whole, so MinWidth is a minimum: 12 bytes in a cell of 10 push the rest
    // of the row 2 bytes to the right.
    if (bytes >= width)
        return text;
    const QString blanks(int(width - bytes), QLatin1Char(' '));
    return right ? blanks + text : text + blanks;
}

// Repeats whole pieces until the run is at least that long. A two-byte piece rounds an odd width
// up, 9 becoming 10, so even widths keep frame and cells aligned. An empty piece would never end
// the loop.
QString RunOf(const QString& piece, int bytes)
{
    QString out;
    while (GbkByteLength(out) < bytes)
        out += piece;
    return out;
}

}  // namespace

class TKwListDelegate : public QStyledItemDelegate {
public:
    explicit TKwListDelegate(TCustomKwListBox* list) : QStyledItemDelegate(list), list_(list) { }
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        const QHeaderView* h = list_->header_;
        // Without sections the list paints like an ordinary one, MaskChar included.
        if (!h || h->count() == 0) {
            QStyledItemDelegate::paint(p, opt, index);
            return;
        }
        const bool selected = opt.state & QStyle::State_Selected;
        p->save();
        p->fillRect(opt.rect, selected ? opt.palette.highlight() : opt.palette.base());
        p->setPen(selected ? opt.palette.highlightedText().color() : opt.palette.text().color());
        // Called after the background and pen are set and before any text, so the handler can
        // override both; restore() undoes its changes before the next row.
        if (list_->OnMeasureColor)
            list_->OnMeasureColor(list_, index.row(), p, selected);
        const QString row = index.data().toString();
        const QFontMetrics fm(opt.font);
        const bool scrolls = list_->verticalScrollBar()->isVisible();
        for (int s = 0; s < h->count(); ++s) {
            const int w = h->sectionSize(s);
            // A hidden section has size 0. It is skipped, but s still counts it, so later cells
            // keep their own text.
            if (w <= 0)
                continue;
            const int left = h->sectionViewportPosition(s);
            QString cell = GetSplitItem(row, s, list_->MaskChar);
            // While the vertical bar shows, the last column's text must fit with 17 pixels to
            // spare.
            const int extra = (s == h->count() - 1 && scrolls) ? 17 : 0;
            if (fm.horizontalAdvance(cell) + extra >= w) {
                // Estimates by average character width, leaving room for the dots: 80 pixels at 8
                // each keep 10 - 3 = 7 characters. A very narrow column keeps none and shows only
                // the dots.
                const int keep = qMax(0, w / qMax(1, fm.averageCharWidth()) - 3);
                cell = cell.left(keep) + QStringLiteral("...");
            }
            const int tw = fm.horizontalAdvance(cell);
            const Qt::Alignment a = s < list_->sections_.size() ? list_->sections_.at(s).Alignment : Qt::AlignLeft;
            int x = left + 2;
            // With w = 100 and tw = 40, right alignment starts at left + 57 and centring at left +
            // 28. Text too wide for this keeps the 2 pixel indent only if left aligned.
            if (tw < w - 2) {
                if (a & Qt::AlignRight)
                    x = left + w - tw - 3;
                else if (a & Qt::AlignHCenter)
                    x = left + (w - tw) / 2 - 2;
            } else if (!(a & Qt::AlignLeft)) {
                x = left;
            }
            p->drawText(QRect(x, opt.rect.top(), w, opt.rect.height()),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, cell);
        }
        p->restore();
    }

private:
    TCustomKwListBox* list_;
};

TCustomKwListBox::TCustomKwListBox(QWidget* parent)
    : QListWidget(parent), header_(new QHeaderView(Qt::Horizontal, this)), headerModel_(new QStandardItemModel(this))
{
    header_->setModel(headerModel_);
    header_->setSectionsClickable(false);
    header_->setStretchLastSection(false);
    header_->setObjectName(QStringLiteral("Header"));
    // Cells are painted from the header's sizes, so a dragged section edge must repaint the rows
    // too.
    connect(header_, &QHeaderView::sectionResized, viewport(), [this] { viewport()->update(); });
    setItemDelegate(new TKwListDelegate(this));
    setUniformItemSizes(true);
    Now = [] { return QDateTime::currentDateTime(); };
}

void TCustomKwListBox::SetSections(const QList<TKwListSection>& sections)
{
    sections_ = sections;
    headerModel_->clear();
    // The columns must exist first: header data and section sizes cannot be set for a column the
    // model lacks.
    headerModel_->setColumnCount(int(sections.size()));
    for (int i = 0; i < sections.size(); ++i) {
        headerModel_->setHeaderData(i, Qt::Horizontal, sections.at(i).Text);
        headerModel_->setHeaderData(i, Qt::Horizontal, int(sections.at(i).Alignment | Qt::AlignVCenter),
                                    Qt::TextAlignmentRole);
    }
    for (int i = 0; i < sections.size(); ++i)
        header_->resizeSection(i, sections.at(i).Width);
    // The header may just have appeared or vanished, which changes the top margin.
    updateGeometries();
    viewport()->update();
}

// Returns the sections with their current widths on screen, including those the user dragged.
// sections_ itself keeps the widths it was given.
QList<TKwListSection> TCustomKwListBox::Sections() const
{
    QList<TKwListSection> out = sections_;
    for (int i = 0; i < out.size() && i < header_->count(); ++i)
        out[i].Width = header_->sectionSize(i);
    return out;
}

void TCustomKwListBox::updateGeometries()
{
    QListWidget::updateGeometries();
    const int h = header_->count() > 0 ? header_->sizeHint().height() : 0;
    // Reserves a strip above the viewport for the header. The geometry is read only afterwards,
    // since the margin moves the viewport; without sections the strip is 0 and the header is
    // hidden.
    setViewportMargins(0, h, 0, 0);
    const QRect vg = viewport()->geometry();
    header_->setGeometry(vg.left(), vg.top() - h, vg.width(), h);
    header_->setVisible(h > 0);
}

void TCustomKwListBox::resizeEvent(QResizeEvent* e)
{
    QListWidget::resizeEvent(e);
    updateGeometries();
}

void TCustomKwListBox::scrollContentsBy(int dx, int dy)
{
    QListWidget::scrollContentsBy(dx, dy);
    // Keeps the titles above their columns; the delegate's cell positions include this offset as
    // well.
    header_->setOffset(horizontalScrollBar()->value());
    if (dy != 0 && OnVScroll)
        OnVScroll(this, verticalScrollBar()->value());
}

QString TCustomKwListBox::GetCell(int Column, int Row) const
{
    // item() gives null for a row out of range, which yields an empty string.
    const QListWidgetItem* it = item(Row);
    return it ? GetSplitItem(it->text(), Column, MaskChar) : QString();
}

// Two sections of 4 bytes give "┌──┬──┐", each line character counting 2 bytes.
QString TCustomKwListBox::FrameLine(const QString& left, const QString& mid, const QString& right) const
{
    QString out = left;
    for (int i = 0; i < sections_.size(); ++i) {
        out += RunOf(QStringLiteral("─"), sections_.at(i).MinWidth);
        out += i + 1 < sections_.size() ? mid : right;
    }
    return out;
}

QString TCustomKwListBox::TopLine() const
{
    return FrameLine(QStringLiteral("┌"), QStringLiteral("┬"), QStringLiteral("┐"));
}
QString TCustomKwListBox::MiddleLine() const
{
    return FrameLine(QStringLiteral("├"), QStringLiteral("┼"), QStringLiteral("┤"));
}
QString TCustomKwListBox::BottomLine() const
{
    return FrameLine(QStringLiteral("└"), QStringLiteral("┴"), QStringLiteral("┘"));
}

QString TCustomKwListBox::FormatRow(const QString& row) const
{
    QString out = QStringLiteral("│");
    for (int i = 0; i < sections_.size(); ++i) {
        const TKwListSection& s = sections_.at(i);
        // Whatever is not left aligned, centred cells included, is padded on the left. With
        // MinWidth 4, left then right aligned, "A|12" becomes "│A   │  12│".
        out += PadBytes(GetSplitItem(row, i, MaskChar), s.MinWidth, !(s.Alignment & Qt::AlignLeft)) + QStringLiteral("│");
    }
    return out;
}

void TCustomKwListBox::PageHeader(TKwPrinter* p)
{
    // A handler replaces the whole standard header, as OnEndPage does the footer.
    if (OnBeginPage) {
        OnBeginPage(this);
        return;
    }
    // The bottom line serves as the measure of the table's width, so Print must have built it
    // before the first page.
    const int bottom = int(GbkByteLength(bottom_));
    const int captionBytes = int(GbkByteLength(Caption));
    p->Write(p->WideCodes + PadBytes(Caption, (bottom + captionBytes) / 4, true) + p->LineEnd + p->LineEnd);
    const QDateTime now = Now();
    const int today = now.date().year() * 10000 + now.date().month() * 100 + now.date().day();
    // qAbs keeps the padding positive for narrow tables: 80 bytes give 45, and 30 give 5.
    p->Write(QStringLiteral("  打印日期：") + PadBytes(FormatIntDateCn(today), qAbs(bottom - 35), false) +
             QStringLiteral("打印时间：") + PadBytes(now.time().toString(QStringLiteral("HH:mm:ss")), 11, true) +
             p->LineEnd);
    for (const QString& c : PrintCondition)
        p->WriteLn(c);
    p->WriteLn(top_);
    QStringList titles;
    for (const TKwListSection& s : sections_)
        titles << s.Text;
    // Joined with MaskChar, the titles pass through FormatRow like any row and line up with the
    // cells. A title containing MaskChar would shift those after it.
    p->WriteLn(FormatRow(titles.join(MaskChar)));
    // With PrintCenterLine each row writes this line before itself, so writing it here would
    // double it.
    if (!PrintCenterLine)
        p->WriteLn(middle_);
}

void TCustomKwListBox::PageFooter(TKwPrinter* p)
{
    if (OnEndPage) {
        OnEndPage(this);
        return;
    }
    const int bottom = int(GbkByteLength(bottom_));
    p->WriteLn(bottom_);
    p->Write(QStringLiteral("  复核：") + QString(qMax(0, bottom - 20), QLatin1Char(' ')) + QStringLiteral("第") +
             PadBytes(QString::number(p->Page()), 6, true) + QStringLiteral("页") + p->LineEnd);
}

bool TCustomKwListBox::Print(bool ToFile)
{
    // An empty list counts as success and never touches the printer.
    if (count() == 0)
        return true;
    top_ = TopLine();
    middle_ = MiddleLine();
    bottom_ = BottomLine();
    TKwPrinter* p = GetKwPrinter();
    // Kept so that a handler's change to the page length does not outlast this print.
    const int lines = p->LinesPerPage;
    p->OnBeginDoc = [this](TKwPrinter*) {
        if (OnBeginDoc)
            OnBeginDoc(this);
        // Reset after the handler, so PrintItemCount() still gives the previous print's count
        // inside OnBeginDoc.
        printed_ = 0;
    };
    p->OnPageHeader = [this](TKwPrinter* pr) { PageHeader(pr); };
    p->OnPageFooter = [this](TKwPrinter* pr) { PageFooter(pr); };
    p->OnEndDoc = [this](TKwPrinter*) {
        if (OnEndDoc)
            OnEndDoc(this);
    };
    p->OnAbort = [this](TKwPrinter*) {
        if (OnPrintAbort)
            OnPrintAbort(this);
    };
    p->SetMode(ToFile ? 2 : p->DefaultMode);
    TfrmProcessed* progress = GetProcessedForm();
    const int n = count();
    progress->Start(QStringLiteral("打印") + Caption, QStringLiteral("取消打印？"), n);
    bool ok = true;
    try {
        p->Title = Caption;
        p->BeginDoc();
        // The bar moves in steps of half a percent: a repaint per row would cost more than the row.
        const int stride = qMax(1, n / 200);
        for (int i = 0; i < n; ++i) {
            // A refused step ends the loop, not the document: EndDoc still closes it and Print
            // returns true, with PrintItemCount() telling how many rows went out. The last row
            // always steps, so the bar reaches n.
            if ((i % stride == 0 || i == n - 1) && !progress->StepTo(i + 1))
                break;
            if (OnPrintLine) {
                OnPrintLine(this, i);
            } else {
                p->SetState(1);
                if (PrintCenterLine) {
                    p->WriteLn(middle_);
                    p->SetState(2);
                }
                p->WriteLn(FormatRow(item(i)->text()));
            }
            ++printed_;
        }
        p->EndDoc();
    } catch (const KwError& e) {
        qWarning("printing %s failed: %s", qPrintable(Caption), qPrintable(e.message()));
        ok = false;
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        try {
            // Abort reports itself by throwing KwAbort; it is caught here so that the cleanup
            // below still runs.
            p->Abort();
        } catch (const KwAbort& e) {
            qWarning("printing %s: %s", qPrintable(Caption), qPrintable(e.message()));
        }
    }
    p->LinesPerPage = lines;
    // The hooks capture this and must not outlive the call. They are cleared only now because
    // Abort may still need OnAbort.
    p->OnBeginDoc = p->OnPageHeader = p->OnPageFooter = p->OnEndDoc = p->OnAbort = nullptr;
    progress->hide();
    return ok;
}

void TCustomKwListBox::focusInEvent(QFocusEvent* e)
{
    QListWidget::focusInEvent(e);
    // The result is not needed: after a refusal the refusing control already has the focus.
    if (kwentry::IsEntering(e))
        kwentry::RunPredecessorWalk(this, false);
}

void TCustomKwListBox::keyPressEvent(QKeyEvent* e)
{
    QListWidget::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Moves on after the base class has handled the key, so the list's own reaction to Enter
        // comes first.
        kwentry::MoveOn(this, true);
        e->accept();
    }
}

void TCustomKwListBox::keyReleaseEvent(QKeyEvent* e)
{
    QListWidget::keyReleaseEvent(e);
    // Acts on release with Ctrl still down; letting go of Ctrl before the letter prints nothing.
    if (PrintHotKeyUsed && (e->modifiers() & Qt::ControlModifier)) {
        if (e->key() == Qt::Key_F)
            Print(true);
        else if (e->key() == Qt::Key_P)
            Print(false);
    }
}
