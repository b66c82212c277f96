#pragma once
// "行情设置": what the two spread boards show, kept per operator under
// "config/spreadingtrade/". The index futures of the basis board ("SelectSpreadStock.ini")
// and the contract pairs of the pair board ("SelectSpreadFutureStock.ini"); the boards read the
// same files.

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

#include <vector>

class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TBcStockCode;
class TKwDataSet;
class TDataGridModel;

namespace orders {

struct TSpreadStockRow {
    QString InterCode;
    bool Checked = false;
};

struct TSpreadPair {
    QString Code1, Code2;  // inter codes
    int Amount1 = 1, Amount2 = 1;
    bool operator==(const TSpreadPair&) const = default;
};

QString SelectSpreadStockFile();
QString SelectSpreadFutureStockFile();

// The operator's rows in file order.
std::vector<TSpreadStockRow> ReadSpreadStocks(const QString& Path, const QString& OperatorNo);
std::vector<TSpreadPair> ReadSpreadPairs(const QString& Path, const QString& OperatorNo);
// The section is erased and written again; the folder is made when missing. False when the
// file cannot be written.
bool WriteSpreadStocks(const QString& Path, const QString& OperatorNo, const std::vector<TSpreadStockRow>& Rows);
bool WriteSpreadPairs(const QString& Path, const QString& OperatorNo, const std::vector<TSpreadPair>& Pairs);

// The demo's boards when no operator has chosen yet: lina's two CSI 300 contracts on the basis
// board and the pair of them, one lot each, on the pair board; each file written when missing.
void InstallDemoSpreadStocks();

// The index futures on offer: the futures cache's contracts of market "7" in status "1" or
// "2", in the cache's order, as inter codes.
QStringList OfferedSpreadContracts();

// The contract picker of the basis board.
class TfrmSelectSpreadStock : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmSelectSpreadStock(QWidget* parent = nullptr);
    ~TfrmSelectSpreadStock() override;

    QTableView* dbgSelectStock;
    QToolButton *btnUp, *btnDown;
    QPushButton *btnConfirm, *btnCancel;

    const std::vector<TSpreadStockRow>& Rows() const { return rows_; }
    void SetChecked(int Row, bool On);
    void btnUpClick();
    void btnDownClick();
    void btnConfirmClick();

private:
    void setupUi();
    void connectSignals();
    void LoadRows();
    void ShowRows(int Current);
    void Move(int By);

    QString operator_;
    std::vector<TSpreadStockRow> rows_;
    TKwDataSet* ds_ = nullptr;
    TDataGridModel* model_ = nullptr;
};

// The pair picker of the pair board.
class TfrmSelectSpreadFutureStock : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmSelectSpreadFutureStock(QWidget* parent = nullptr);
    ~TfrmSelectSpreadFutureStock() override;

    TBcStockCode *bcstckfirst, *bcstcksecond;
    QLineEdit *bcfirst, *bcsecond;
    QPushButton *btnAdd, *btnDelete;
    QTableView* dbgSelectStock;
    QToolButton *btnUp, *btnDown;
    QPushButton *btnConfirm, *btnCancel;

    const std::vector<TSpreadPair>& Pairs() const { return edited_; }
    int CurrentRow() const;
    void SelectRow(int Row);
    // The checks of the entry fields; false after the message, the field focused.
    bool CheckInput();
    void btnAddClick();
    void btnDeleteClick();
    void btnUpClick();
    void btnDownClick();
    void btnConfirmClick();

private:
    void setupUi();
    void connectSignals();
    void ShowRows(int Current);
    void ShowCurrentInEntries();
    void Move(int By);

    QString operator_;
    std::vector<TSpreadPair> saved_, edited_;
    TKwDataSet* ds_ = nullptr;
    TDataGridModel* model_ = nullptr;
    bool filling_ = false;
};

}  // namespace orders
