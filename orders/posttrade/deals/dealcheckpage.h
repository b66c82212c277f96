#pragma once
// What the check pages of the deal windows share: the list with its top bar, the filter boxes
// at the bottom left and the automatic refresh at the bottom right, F5 and Ctrl+Alt+P while
// the main window is in front, print and export, the advanced query's conditions and the row
// kept across a refresh.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/templates/templatepublic.h"

#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class QAction;
class QHBoxLayout;
class QPushButton;
class QAbstractItemView;
class QTableView;
class QTimer;
class TDataGridModel;
class TKWQuery;
class TKwCheckBox;
class TSpinEdit;

namespace orders {

// A dialog key the window handed to Page: Return and Escape press its default and cancel
// buttons. False for any other event.
bool TakeDealDialogKey(QWidget* Page, QEvent* Event);

// The cached names the check lists show for their codes: funds, units of combinations, report
// codes and names of securities, directions (by InterCode's market, "1" when unknown),
// operators, counterparties (blank for 0), dictionary 40351; by upper-case field name, nothing
// for other fields.
std::optional<QString> DealCellText(const QString& Field, const QString& Value, const QString& InterCode);

// Above 0 with the decimals of InterCode's tick (Decimals when the cache does not know it),
// "市价" for 0, blank for null and below 0. One deal reads alike on every tab.
QString DealPriceText(const QVariant& Value, const QString& InterCode, int Decimals = 4);

class TDealCheckPage : public TKwForm {
    Q_OBJECT
public:
    TDealCheckPage(QWidget* Owner, const QString& Mode, const char* Name);

    const QString Mode;
    bool HistoryFlag = false;
    QString CombiList, ConditionText;
    TConditionPacket cdsCondition;

    TKWQuery* kwqyApplyExeInfo;
    TDataGridModel* dsApplyExeInfo;
    QTableView* dbgdExecuteInfo;
    QPushButton *btnQuery, *btnRefresh, *btnPrint, *btnExport, *btnCheck, *btnBack;
    QWidget *pnl, *pnlRefresh;
    TKwCheckBox* chkAutoRefresh;
    TSpinEdit* seInterval;
    QTimer* tmrAutoRefresh;
    QAction *actRefresh, *actShowSQL;

    virtual void RefreshList() = 0;
    // The statement RefreshList runs now.
    virtual QString ListSql() const = 0;
    // The rights clause on Field: the operate and the query rights of the operator.
    static QString RightsClause(const QString& Field);
    static QString OperatorText();

    void btnQueryClick();
    void chkAutoRefreshClick();
    void seIntervalChange();
    void tmrAutoRefreshTimer();
    void actShowSQLExecute();
    void btnPrintClick();
    void btnExportClick();
    // The main window in front, no dialog up, the page shown.
    bool MayAct() const;

    // The grid's current row (0 without one); -1 for an empty or closed list.
    int CurrentRow() const;
    QString Text(int Row, const char* Field) const;
    // The current row of a grid over its query (the first when none is current); -1 when the
    // query is closed or empty. The trimmed text of a field of a row; empty for row -1.
    static int CurrentRowOf(const QAbstractItemView* Grid, TKWQuery* Query);
    static QString TextOf(TKWQuery* Query, int Row, const char* Field);
    QString CurrentText(const char* Field) const { return Text(CurrentRow(), Field); }
    // The advanced query: tests and journeys answer the real one.
    std::function<int(TConditionPacket&, QString&, bool&)> AskCondition;

protected:
    // The alias that qualifies the combination column of the advanced query's clause.
    virtual QString CombiColumn() const { return QStringLiteral("a.L_BASECOMBI_ID"); }
    virtual int ShowConditionDialog(TConditionPacket& Rows, QString& Combis, bool& History) = 0;
    // The row change: the buttons follow the current row.
    virtual void dsApplyExeInfoDataChange() = 0;
    // Opens Sql, keeping the grid's current row on the same key (";"-separated fields).
    void OpenKeepingRow(const QString& Sql, const QString& KeyFields);
    TKwCheckBox* AddFilterBox(const char* Name, const char* Caption);
    QPushButton* AddButton(const char* Name, const char* Caption);
    void customEvent(QEvent* Event) override;
    QHBoxLayout *barRow_, *filterRow_;
};

}  // namespace orders
