#pragma once
// The instruction list on the "指令查询" page of the trading windows: the instruction pane
// trimmed for a desk, with its own grid-layout section, and a double click or Enter that hands
// the chosen line to the tickets.

#include "orders/desk/deskpanes.h"
#include "orders/queries/formmaininstrquery.h"

namespace orders {

class TfrmDockMain;

class TfrmMainInstrMultiSingle : public TfrmMainInstrQuery, public TDeskPane {
    Q_OBJECT
public:
    explicit TfrmMainInstrMultiSingle(QWidget* owner);
    ~TfrmMainInstrMultiSingle() override;

    // Every chosen row goes to the hooks, group rows too (the multi-account ticket).
    bool AllRows = false;

    QWidget* Form() override { return this; }
    void RefreshData() override { ClickRefresh(); }
    QAbstractItemView* Grid() override;

    void SaveGridLayout() override;
    void LoadGridLayout() override;
    // Double click or Enter on the grid.
    void ChooseInstruction(QObject* Sender);

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The trading desk's pane on its "指令查询" sheet, owned by the sheet.
TfrmMainInstrMultiSingle* CreateInstrQueryPaneOnSheet(QWidget* Sheet);
// The pane a dock desk (the multi-account window) owns.
TfrmMainInstrMultiSingle* CreateInstrQueryPane(TfrmDockMain* Desk);

// The trading desk's instruction page gets its pane from here.
void InstallInstrPaneFactories();

}  // namespace orders
