#pragma once
// A rule's computed amount: the security classes, asset classes, special calculations and
// special securities it counts, each added or subtracted. The frame shows the counted items
// and stores them as parameter rows; its "选择" sets every item's direction in a dialog.

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTableView;
class TBcStockCode;
class TKWQuery;
class TDataGridModel;
class TKwListBox;

namespace risk {

// "name|direction text|category text|direction code|value|parameter type".
QString AssetItem(const QString& Name, const QString& Direction, const QString& Category, const QString& Value,
                  const QString& ParamType);
// "不计算", "加上", "减去" for "0", "1", "2"; empty otherwise.
QString DirectionText(const QString& Direction);
// The item with its direction moved on: 0 -> 1 -> 2 -> 0.
QString CycleDirection(const QString& Item);

class TAssetTypeInputFrame : public QWidget {
    Q_OBJECT
public:
    explicit TAssetTypeInputFrame(QWidget* parent = nullptr);

    TKwListBox* ListBoxAsset;
    QPushButton* btnChoice;
    // Empty allows every security class.
    QString AllowedStockTypes;
    // Category digits: 1 security classes, 2 asset classes, 4 special calculations, 5 special
    // securities.
    QString Categories;
    QString ExcludedCalcs;

    void Setup(const QString& AllowedTypes, const QString& CategoryDigits);
    // The available items of one category digit, every one at "不计算".
    QStringList AvailableItems(QChar Category) const;
    void ApplyParamRow(const QString& Value, const QString& ParamType, const QString& Direction);
    // 0 empties the list, 1 keeps only the counted items.
    void PruneItems(int Mode);
    bool HasCountedItems() const;
    void BuildParamSql(const QString& SerialNo, QString& Out) const;
    void btnChoiceClick();
    QStringList Items() const;
    void SetItems(const QStringList& Items);
};

class TfrmAssetChoice : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmAssetChoice(QWidget* parent = nullptr);

    QTabWidget* pgcMain;
    QWidget* tsStockType;
    TKwListBox* lstStockType;
    QWidget* tsAssetType;
    TKwListBox* lstAssetType;
    QWidget* tsCalc;
    TKwListBox* ListBoxAsset;
    QWidget* tsSpecial;
    TBcStockCode* fmStockCode;
    QPushButton* btnAdd;
    QPushButton* btnDelete;
    QTableView* GridStock;
    TKWQuery* QryStock;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    // Special-security items, each internal code once.
    QStringList SpecialStocks;

    void btnAddClick();
    void btnDeleteClick();
    // The special securities from tstockinfo; raises "批量操作刷新证券列表出错:" on a failure.
    void RefreshStocks();
    // The direction of the special security of that internal code; empty when not listed.
    QString DirectionOf(const QString& InterCode) const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Cycle(QListWidgetItem* Item);
    void ToggleStock(const QModelIndex& Index);
    TDataGridModel* stockModel_;
};

}  // namespace risk
