#pragma once
// The window routines of the shared toolbox: forms embedded in tab pages, quiet focusing,
// and the per-operator grid column layouts.

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QHeaderView;
class QScrollArea;
class QSplitter;
class QWidget;

// Borderless, parented to the tab page, visible and filling its client area.
void EmbedFormInTab(QWidget* Form, QWidget* TabSheet);
// The same, edge to edge: the sheet's own layout, if it had one, loses its margins too.
void EmbedFormFlush(QWidget* Form, QWidget* TabSheet);
// The page in a scroll pane (`TScrollPane`) named after it: a pane shorter than the page's rows
// scrolls them instead of squeezing them below their least height. Put the area where the page
// would go (a tab, a layout).
QScrollArea* ScrollingPage(QWidget* Page);
// Scrolls every scroll area the control lies in until it shows.
void ScrollIntoView(QWidget* Control);
// Focuses the control; a control that cannot take the focus is left alone.
void TrySetFocus(QWidget* Control);
// Focuses the control only while its form is the one the user works in: the active window and,
// in a multi-document area, the active sub-window. Focus given to a form in the background would
// bring that form forward, as a form finishing a load must not.
void FocusInActiveForm(QWidget* Control);
// Closes a window that stands on its own (no parent widget); a hosted form stays.
void CloseTopLevelForm(QWidget* Component);
// The splitter's handles (call once its panes are in) in the desks' green by their palette: a
// style sheet on the splitter would send every pane below it through the style-sheet engine,
// which made each page's first show several times slower.
void ColourSplitterHandles(QSplitter* Splitter);

// Sorts by a click on a column's title: ascending at the first click on a column, the reverse
// at each further click on it; the indicator shows it. The header flips its own indicator before
// it tells of the click, so the order is kept here, not read back from it.
void SortOnTitleClick(QHeaderView* Header, std::function<void(int Column, Qt::SortOrder Order)> Sort);

// Name + ".ini" in <program>/UserData/<operator>/layout/ (the last level is created), under
// Section: column order, widths, visibility and the sort marker.
void SaveGridLayout(const QAbstractItemView* Grid, const QString& Name, const QString& Section);
// From the operator's file, else from <program>/config/layout/Name.ini; nothing when neither
// exists or the section is not there.
void RestoreGridLayout(QAbstractItemView* Grid, const QString& Name, const QString& Section);

// "number|name" of every operator of the login company holding rights on the menu, by
// number; a failed read is shown ("取菜单权限操作员失败！") and logged.
void FillMenuRightOperators(const QString& MenuNo, QStringList& List);

class QColor;
class QTableView;
// The grid's background and title colour, as the background choice sets them.
void SetGridColor(QAbstractItemView* Grid, const QColor& Colour);
// The colour as a number (red in the low byte) under Key in section "bgcolor" of Name.ini,
// found as the column layouts are; a missing file or key keeps the grid's colours.
void RestoreGridColor(QAbstractItemView* Grid, const QString& Name, const QString& Key);
// The grid's background colour into the operator's file; nothing when its folder cannot be made.
void SaveGridColor(const QAbstractItemView* Grid, const QString& Name, const QString& Key);
// Widens the shown columns in proportion to fill the grid when they leave more than 40 pixels
// free (the last takes the remainder); else nothing changes.
void StretchGridColumns(QTableView* Grid);
