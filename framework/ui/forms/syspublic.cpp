/*
 * Hosts forms in pages, moves focus and scroll positions, and keeps the look of grids per
 * operator. Column layouts and background colours share one scheme: saving writes Name.ini in the
 * operator's layout folder, and restoring reads the file LayoutFileToRead picks. Without a folder,
 * a file or the section asked for, these routines end quietly and the grid stays as it is. The
 * other routines work on the widgets passed in and keep no state, apart from the last sort that
 * SortOnTitleClick holds for its handler.
 */
#include "framework/ui/forms/syspublic.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/kwforms.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QPalette>
#include <QSplitter>
#include <QTableView>
#include <QFileInfo>
#include <QHeaderView>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QAbstractItemView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

void EmbedFormInTab(QWidget* Form, QWidget* TabSheet)
{
    if (!Form || !TabSheet)
        return;
    // A form drops its frame itself once it is a child of the page.
    Form->setWindowFlags(Qt::Widget);
    // Reparenting hides a widget in Qt, which is why the routine ends by showing the form again.
    Form->setParent(TabSheet);
    QLayout* layout = TabSheet->layout();
    // A layout the page already has is reused with its margins; only one made here is set edge to
    // edge.
    if (!layout) {
        layout = new QVBoxLayout(TabSheet);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    layout->addWidget(Form);
    Form->setVisible(true);
}

void EmbedFormFlush(QWidget* Form, QWidget* TabSheet)
{
    EmbedFormInTab(Form, TabSheet);
    // Comes after the embedding, since the page may have had no layout before it.
    if (TabSheet && TabSheet->layout())
        TabSheet->layout()->setContentsMargins(0, 0, 0, 0);
}

QScrollArea* ScrollingPage(QWidget* Page)
{
    auto* area = new TScrollPane(Page);
    // A page named "tabA" gets a pane named "tabAScroll".
    area->setObjectName(Page->objectName() + QStringLiteral("Scroll"));
    // The page's own background shows through, as it did before it scrolled.
    Page->setAutoFillBackground(false);
    return area;
}

void ScrollIntoView(QWidget* Control)
{
    // Walks from the innermost area outwards, so nested areas are each scrolled. The isAncestorOf
    // test passes over an area that holds the control outside its scrolled page, such as beside
    // its scroll bars. A null control ends the loop at once.
    for (QWidget* p = Control ? Control->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(Control))
            area->ensureWidgetVisible(Control);
}

void SortOnTitleClick(QHeaderView* Header, std::function<void(int Column, Qt::SortOrder Order)> Sort)
{
    // Shared, because the handler outlives this call and must change the state between clicks.
    // Column -1 matches no title, so the first click sorts ascending.
    auto last = std::make_shared<std::pair<int, Qt::SortOrder>>(-1, Qt::AscendingOrder);
    // The header is also the connection's context, so the handler goes away with it.
    QObject::connect(Header, &QHeaderView::sectionClicked, Header, [Header, sort = std::move(Sort), last](int logical) {
        // Clicks on columns 2, 2, 2, 5, 2 give ascending, descending, ascending, ascending,
        // ascending: a change of column starts over.
        const Qt::SortOrder order = last->first == logical && last->second == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                                 : Qt::AscendingOrder;
        *last = {logical, order};
        Header->setSortIndicatorShown(true);
        Header->setSortIndicator(logical, order);
        sort(logical, order);
    });
}

void TrySetFocus(QWidget* Control)
{
    // isVisible is also false while a parent is hidden, so a control on a page not showing is left
    // alone.
    if (Control && Control->isEnabled() && Control->isVisible() && Control->focusPolicy() != Qt::NoFocus)
        Control->setFocus();
}

void FocusInActiveForm(QWidget* Control)
{
    // True for the whole top-level window, which the sub-windows of a multi-document area share;
    // hence the further check below.
    if (!Control || !Control->isActiveWindow())
        return;
    for (QWidget* p = Control->parentWidget(); p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            // Only the nearest sub-window around the control is judged; one outside an area counts
            // as not active.
            if (!sub->mdiArea() || sub->mdiArea()->activeSubWindow() != sub)
                return;
            break;
        }
    Control->setFocus();
}

void CloseTopLevelForm(QWidget* Component)
{
    // A dialog with a parent is a window too, so the parent has to be tested separately.
    if (Component && Component->isWindow() && !Component->parentWidget())
        Component->close();
}

namespace {

// Each logical column's line "visual position,width,hidden"; the sort marker as
// "SortColumn"/"SortOrder" (-1: none).
void SaveHeaderLayout(const QHeaderView* header, const QString& Name, const QString& Section)
{
    if (!header)
        return;
    const QString dir = OperatorLayoutDir();
    if (dir.isEmpty())
        return;
    IniFile ini(dir + Name + QStringLiteral(".ini"));
    ini.writeInteger(Section, QStringLiteral("ColumnCount"), header->count());
    // Numbered by logical column, so the lines do not depend on the order shown. The third shown
    // column at 80 px gives "2,80,0"; a hidden one gives "2,0,1", as Qt reports size 0 for hidden
    // sections.
    for (int i = 0; i < header->count(); ++i)
        ini.writeString(Section, QStringLiteral("Column%1").arg(i),
                        QStringLiteral("%1,%2,%3")
                            .arg(header->visualIndex(i))
                            .arg(header->sectionSize(i))
                            .arg(header->isSectionHidden(i) ? 1 : 0));
    const bool sorted = header->isSortIndicatorShown();
    ini.writeInteger(Section, QStringLiteral("SortColumn"), sorted ? header->sortIndicatorSection() : -1);
    ini.writeInteger(Section, QStringLiteral("SortOrder"), int(header->sortIndicatorOrder()));
    ini.save();
}

void RestoreHeaderLayout(QHeaderView* header, const QString& Name, const QString& Section)
{
    if (!header)
        return;
    const QString path = LayoutFileToRead(Name + QStringLiteral(".ini"));
    if (!QFileInfo::exists(path))
        return;
    const IniFile ini(path);
    if (!ini.hasSection(Section))
        return;
    // A layout of fewer or more columns than the grid has now restores the columns both know.
    const int count = qMin(header->count(), ini.readInteger(Section, QStringLiteral("ColumnCount"), 0));
    std::vector<std::pair<int, int>> order;  // visual position, logical column
    for (int i = 0; i < count; ++i) {
        const QStringList parts = ini.readString(Section, QStringLiteral("Column%1").arg(i)).split(QLatin1Char(','));
        // A line that is missing or malformed leaves its column as it is; the others are still
        // restored.
        if (parts.size() != 3)
            continue;
        bool okWidth = false;
        const int width = parts[1].toInt(&okWidth);
        // Width 0 comes from a column saved while hidden; skipping it keeps a usable width for
        // when the column is shown again.
        if (okWidth && width > 0)
            header->resizeSection(i, width);
        header->setSectionHidden(i, parts[2] == QLatin1String("1"));
        bool okPos = false;
        const int pos = parts[0].toInt(&okPos);
        if (okPos)
            order.emplace_back(pos, i);
    }
    // Moves run from the lowest position up, so a later one does not push out a column already
    // placed. Stored positions 2, 0, 1 for columns 0, 1, 2 give the order 1, 2, 0.
    std::sort(order.begin(), order.end());
    for (const auto& [pos, logical] : order)
        if (pos >= 0 && pos < header->count())
            header->moveSection(header->visualIndex(logical), pos);
    const int sortColumn = ini.readInteger(Section, QStringLiteral("SortColumn"), -1);
    // No marker is stored as -1, which is also the default for a missing entry. Setting the
    // indicator makes a view with sorting enabled sort by it.
    if (sortColumn >= 0 && sortColumn < header->count()) {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(sortColumn, Qt::SortOrder(ini.readInteger(Section, QStringLiteral("SortOrder"), 0)));
    } else {
        header->setSortIndicatorShown(false);
    }
}

}  // namespace

void SaveGridLayout(const QAbstractItemView* Grid, const QString& Name, const QString& Section)
{
    if (Grid)
        SaveHeaderLayout(GridHeader(Grid), Name, Section);
}

void RestoreGridLayout(QAbstractItemView* Grid, const QString& Name, const QString& Section)
{
    if (!Grid)
        return;
    RestoreHeaderLayout(GridHeader(Grid), Name, Section);
    // After the header is restored, so it works on the restored columns.
    ReshowFrozenColumns(Grid);
}

void SetGridColor(QAbstractItemView* Grid, const QColor& Colour)
{
    if (!Grid || !Colour.isValid())
        return;
    QPalette p = Grid->palette();
    p.setColor(QPalette::Base, Colour);
    p.setColor(QPalette::Window, Colour);
    Grid->setPalette(p);
    // The header carries its own palette and is coloured separately. Navy (0, 0, 128) has
    // lightness 64 and so gets yellow titles.
    if (QHeaderView* h = GridHeader(Grid)) {
        QPalette hp = h->palette();
        hp.setColor(QPalette::Button, Colour);
        hp.setColor(QPalette::Window, Colour);
        // Titles stay readable on a dark grid: yellow, as the desk's black quote lists draw them.
        if (Colour.lightness() < 128)
            hp.setColor(QPalette::ButtonText, Qt::yellow);
        h->setPalette(hp);
    }
}

void RestoreGridColor(QAbstractItemView* Grid, const QString& Name, const QString& Key)
{
    if (!Grid)
        return;
    const QString path = LayoutFileToRead(Name + QStringLiteral(".ini"));
    if (!QFileInfo::exists(path))
        return;
    const IniFile ini(path);
    const QString stored = ini.readString(QStringLiteral("bgcolor"), Key).trimmed();
    bool ok = false;
    const int value = stored.toInt(&ok);
    // Empty text, text that is no number and a negative number all keep the present colours.
    if (!ok || value < 0)
        return;
    // stored as the colour number of the layout files: red in the low byte
    SetGridColor(Grid, QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff));
}

void SaveGridColor(const QAbstractItemView* Grid, const QString& Name, const QString& Key)
{
    if (!Grid)
        return;
    const QString dir = OperatorLayoutDir();
    if (dir.isEmpty())
        return;
    const QColor c = Grid->palette().color(QPalette::Base);
    IniFile ini(dir + Name + QStringLiteral(".ini"));
    // Red 255, green 128, blue 0 is stored as 255 + 128 * 256 = 33023, which RestoreGridColor
    // takes apart again.
    ini.writeInteger(QStringLiteral("bgcolor"), Key, c.red() | (c.green() << 8) | (c.blue() << 16));
    ini.save();
}

void StretchGridColumns(QTableView* Grid)
{
    if (!Grid)
        return;
    QHeaderView* h = Grid->horizontalHeader();
    std::vector<int> shown;
    int total = 0;
    // In the order shown, so the last entry of shown is the rightmost column, the one that takes
    // the remainder.
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (h->isSectionHidden(c) || h->sectionSize(c) <= 0)
            continue;
        shown.push_back(c);
        total += h->sectionSize(c);
    }
    const int room = Grid->width() - 40;
    // Past this point total is above zero, as only columns with a positive size were added, so the
    // division below is sound.
    if (shown.empty() || total >= room)
        return;
    int used = 0;
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        // Widened to 64 bits for the product. Three columns of 100 px with 500 px of room become
        // 166 and 166, rounded down, and the last gets 500 - 332 = 168.
        const int w = int(qint64(h->sectionSize(shown[i])) * room / total);
        h->resizeSection(shown[i], w);
        used += w;
    }
    h->resizeSection(shown.back(), room - used);
}

void FillMenuRightOperators(const QString& MenuNo, QStringList& List)
{
    // Emptied before the read, so a failing query does not leave the names of an earlier menu.
    List.clear();
    try {
        QString company;
        GetCurrentCompanyNo(company);
        TKWQuery q;
        // The loop below reads the rows straight after Open, so the answer has to be there by
        // then.
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select a.l_operator_no, b.vc_operator_name from topmenurights a, toperator b "
                                    "where a.l_operator_no = b.l_operator_no and a.vc_menu_no = :menu and "
                                    "b.l_company_no = :company order by a.l_operator_no"));
        q.ParamByName(QStringLiteral("menu")).Value = MenuNo;
        q.ParamByName(QStringLiteral("company")).Value = company.toLongLong();
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            List << q.FieldByName(QStringLiteral("l_operator_no")).AsString() + QLatin1Char('|') +
                        q.FieldByName(QStringLiteral("vc_operator_name")).AsString();
    } catch (const KwError&) {
        ShowMessageBox(QStringLiteral("取菜单权限操作员失败！"), QStringLiteral("提示"));
        WriteDebugLog(QStringLiteral("取菜单权限操作员失败！菜单号:") + MenuNo);
    }
}

void ColourSplitterHandles(QSplitter* Splitter)
{
    // Starts at 1 because Qt keeps handle 0, left of the first pane, hidden.
    for (int i = 1; i < Splitter->count(); ++i) {
        QWidget* handle = Splitter->handle(i);
        QPalette colours = handle->palette();
        colours.setColor(QPalette::Window, QColor(192, 220, 192));
        handle->setPalette(colours);
        // Without this the handle would not fill its background with the palette's Window colour.
        handle->setAutoFillBackground(true);
    }
}
