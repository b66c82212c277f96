#pragma once
// What each operator keeps of a maintenance list in the back office (ttemplatequeryconfig with
// its detail rows in ttemplatefieldinfo): the column layout and print settings of each grid
// ('1') and the named query conditions, one of them the default ('2'), keyed by the frame's
// name and the tab ("1" official, "2" check). The back office keeps every row to its operator.

#include <QString>
#include <QStringList>

#include "framework/data/query/sqlvalue.h"

class QTableView;
class TGridPrinter;

namespace bank {

// A grid's print settings as nine texts (the last three fields stay empty).
struct TPrevewConfig {
    QString Orientation;  // "1" landscape, "2" portrait
    QString TitleOnAllPages, FitToPageWidth, PrintCentred;
    QString Title, TitleFont;
    QString LeftSubTitle, CenterSubTitle, RightSubTitle;
    QString Reserved1, Reserved2, Reserved3;
};

void PrintConfigFromPrinter(const TGridPrinter* Printer, TPrevewConfig& Config);
void PrintConfigToPrinter(const TPrevewConfig& Config, TGridPrinter* Printer);

// The layout text of a grid: one entry per column in the order shown ("1", "2", …, each
// "caption|width|alignment|field|visible|printed") and "globalattr" (frozen columns,
// highlight, footer rows, print as shown, grid, even-row and footer colours).
QString SaveGridLayoutText(const QTableView* Grid);
// Applies a layout text by field name: a column the text names moves to the entry's place
// with its caption, width and visibility; entries of fields the grid lacks are skipped.
void ApplyGridLayoutText(const QString& Text, QTableView* Grid);

// The operator's saved layout of a frame's tab: its id, 0 when none.
int FindSavedLayout(const QString& Key, const QString& Tab);
void DeleteSavedLayout(int Id);
// Stores the layout text (nothing for a blank one) and then the print settings.
void InsertSavedLayout(const QString& Key, const QString& Tab, const QString& LayoutText, const TPrevewConfig& Print);
// The saved layout text (empty when none; loaded columns are right-aligned, grid and footer
// white) and the print settings kept with it (all empty when none).
QString LoadSavedLayout(const QString& Key, const QString& Tab, TPrevewConfig& Print);
// The statement that stores the print settings, with its values in Binds.
QString BuildPrintConfigUpdateSql(const QString& Key, const QString& Tab, const TPrevewConfig& Print, TSqlBinds& Binds);
void LoadPrintConfig(const QString& Key, const QString& Tab, TPrevewConfig& Print);

// "<ID>…</ID><Name>…</Name><Default>1|2</Default><Value>condition text</Value>".
QString FavouritePackage(const QString& Id, const QString& Name, const QString& Default, const QString& Value);
// With a list: every favourite of the operator's key pair in id order, the first returned;
// without: the default favourite or an empty text.
QString LoadFavouriteConfigs(const QString& Key1, const QString& Key2, QStringList* List);
// A new favourite with its items numbered from 0, in one block; its id.
int InsertFavouriteConfig(const QString& Name, const QString& Default, const QString& Condition, const QString& Key1,
                          const QString& Key2);
// An overwritten or renamed favourite: the old rows deleted and the new ones stored in one
// block, so that a failure keeps the old one; the new id.
int ReplaceFavouriteConfig(int OldId, const QString& Name, const QString& Default, const QString& Condition,
                           const QString& Key1, const QString& Key2);
void DeleteFavouriteConfig(int Id);
// The chosen favourite becomes the default in place of the one at the top of the list.
void SetDefaultFavourite(int TopId, int ChosenId);
void RemoveDefaultFavourite(int Id);

}  // namespace bank
