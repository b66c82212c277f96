#pragma once
// "快速交易": the operator's visible equity quick-trade schemas as tiles, the add tile last,
// a log of what was sent and what came back, and the entrust and deal panes of the desk's
// orders (launch flag "6"). Pushed deals and withdrawals of a schema's orders reach its tile
// by l_autotrade_no.

#include "framework/ui/forms/kwforms.h"
#include "orders/quick/quickentrustparam.h"
#include "orders/quick/quickentrustpublic.h"

#include <QColor>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QTableView;
class TKwGridTreeEx;
class TKwTreeGrid;
class TjwTreeDataSet;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSplitter;
class TBizUnpacker;
class TKWQuery;
class TPageControl;
class TTabSheet;

namespace orders {

class TfrmMainEntrustQuery;
class TfrmMainRealDeal;
class TfrmQuickEntrustExample;

// A cell of the grid page "表格视图" of a scheme row: names for the operator, direction, price
// type, mode and visibility, the price by its mode and level, grouped figures, the hot key;
// the field by its upper-case name.
QString QuickSchemaCellText(const QString& Field, const QString& Value, const QString& Market, const QString& Direction,
                            const QString& Mode, const QString& Level);

class TfrmQuickEntrust : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmQuickEntrust(QWidget* owner = nullptr);
    ~TfrmQuickEntrust() override;

    const TQuickDeskKind Kind;

    QWidget* pnlTop;
    QPushButton* btnParam;
    QPushButton* btnShowSchema;
    QSplitter* splMain;
    TPageControl* pgMain;
    TTabSheet* tsView;
    TTabSheet* tsModify;
    QPushButton* btnAdd;
    QPushButton* btnModify;
    QPushButton* btnDel;
    QLabel* lblAccountInfo;
    QTableView* dbgrdhSchema;
    TKwTreeGrid* dbgAccount;
    TjwTreeDataSet* kwTreeAccount;  // the accounts of the scheme in front
    TKWQuery* qrySchemaView;
    TKWQuery* qryAccountView;
    QScrollArea* sbSchema;
    QWidget* pnlSchema;
    QListWidget* lstLog;
    TPageControl* pgcQuery;
    TTabSheet* tsEntrust;
    TTabSheet* tsRealDeal;
    TfrmMainEntrustQuery* EntrustPane = nullptr;
    TfrmMainRealDeal* DealPane = nullptr;
    TKWQuery* qrySchema;
    TKWQuery* qryAccount;
    TKWQuery* qryTemp;
    QAction* actRefreshEntrust;  // F5

    TQuickEntrustParams Params;

    // One tile: its holder panel in the scroll box and its hot-key actions (the futures desk's
    // second one, Ctrl with the key, closes).
    struct TTile {
        QWidget* Holder = nullptr;
        TfrmQuickEntrustExample* Panel = nullptr;
        QAction* HotKey = nullptr;
        QAction* CloseKey = nullptr;
    };
    std::vector<TTile> Tiles;  // the add tile last
    // The schemas loaded, visible or not, with their accounts.
    std::vector<TEntrustSchemaData> Schemas;

    void LoadSchemas();
    TfrmQuickEntrustExample* AddPanel(const TEntrustSchemaData& Data);
    void RemovePanel(int RapidId);
    TfrmQuickEntrustExample* FindPanel(int RapidId) const;
    void LayoutTiles();
    void WriteSchemaLog(const QString& Number, const QString& Text, const QColor& Background);
    void WriteLogLines(int RapidId, const QStringList& Lines);
    // A pushed entrust event of the entrust pane.
    void ReceiveEntrustPush(const QString& Type, TBizUnpacker* Data);
    bool IsSchemaNumberUsed(const QString& Number) const;
    bool IsSchemaHotKeyFree(int ShortCut, int RapidId) const;
    void btnParamClick();
    // "显示方案": every picked hidden schema made visible, with its tile.
    void btnShowSchemaClick();
    // The editor's OK: the schemas reloaded, the tile of RapidId (or of Number when adding)
    // added, refreshed or removed as it is now stored.
    void SchemaStored(int RapidId, const QString& Number);

protected:
    // The futures desk: its kind; it makes its panes and then calls Start.
    TfrmQuickEntrust(QWidget* owner, const TQuickDeskKind& kind);
    // The schemas loaded, the add tile and a tile per visible schema.
    void Start();
    virtual TfrmQuickEntrustExample* NewTile(const TEntrustSchemaData& Data);
    virtual void BindTileKeys(TTile& Tile);
    // After the schemas and their accounts are read: what the desk adds to each.
    virtual void SchemasLoaded() { }
    // F5: the entrust or deal page in front.
    virtual void RefreshActivePage();

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void setupUi();
    void SetupGridPage();
    void ShowSchemaGrid();
    void ShowGridAccounts();
    int GridSchemaId() const;
    void ModifyGridSchema();
    void DeleteGridSchema();
    QMetaObject::Connection gridWatch_;
    TKwGridTreeEx* accountLink_ = nullptr;
    int treeScheme_ = 0;
    void FocusChanged(QWidget* now);
    QString SchemaNumber(int RapidId) const;
    TTile* FindTile(int RapidId);
    void AddSchemaTile();
    void ModifySchemaTile(TEntrustSchemaData* Data);
    bool logShade_ = false;
    // Today's log file, kept open while the desk writes to it; another day's name opens another.
    std::unique_ptr<QFile> logFile_;
    QDate logDay_;
    QMetaObject::Connection focusWatch_;
};

}  // namespace orders
