#pragma once
// "维度导入": the modal window through which the definition window's class and node are loaded
// from workbooks: a node's securities, the node weights, a security benchmark, several nodes at
// once, and (behind two keys) a two-level classification tree.

#include "framework/ui/forms/kwforms.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QCheckBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;
class TKWQuery;
class TKwDataSet;
struct TWorkbookSheet;

namespace risk {

class TfrmDimDefine;
class TfrmWaitTipBox;
class TMarketTransfer;
class TTradeStockImp;

// The node the definition window stands on when an import runs.
struct TDimImpNode {
    QString SerialId, ParentId, TradeType, FundId, DimLayerId, TradeName;
};

class TfrmDimImpEmp : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmDimImpEmp(QWidget* parent = nullptr);
    ~TfrmDimImpEmp() override;

    QRadioButton* RBImpTrade;
    QRadioButton* RBImpTradeStock;
    QRadioButton* RBImpTradePower;
    QRadioButton* rbTradeStockImp;
    QRadioButton* RBImpStock;
    QToolButton* sbtnImpMod;
    QRadioButton* rbImpByDim;
    QToolButton* sbtnImpModByDim;
    QCheckBox* chkExcelSaveAs;
    QCheckBox* cboLineCheck;
    QTextEdit* REImp;
    QPushButton* KwBitBtn1;
    QPushButton* KwBitBtn2;
    QPlainTextEdit* MemoSql;
    QMenu* pmImp;
    QAction* mnAppend;
    QAction* mnReplace;
    QMenu* pmImpModByDim;
    QAction* mnAppendByDim;
    QAction* mnReplaceByDim;
    TKWQuery* qryMarketInfo;

    // Set by the opener before the window is shown.
    TfrmDimDefine* DimDefine = nullptr;
    QString FundWord;
    int ImpMode = 0;
    int ImpModeByDim = 0;
    QStringList ReadList;
    QStringList ReportList;

    // The open dialog's filter of spreadsheet files ("text|pattern" pairs): kind 0 the pairs,
    // 1 followed by "|", 2 between two "|", 3 after one.
    static QString GetExcelFileFilter(int Kind);
    void EchoSql(const QString& Sql, const QString& Caption);
    void EchoSql(TKwDataSet* DataSet, const QString& Caption);

    // "证券导入".
    void ImportStocksToNode();
    // Reads the first sheet's rows into ReadList; the refusal shown, else empty.
    QString ReadNodeStockRows(const std::vector<QStringList>& Rows);
    bool SaveNodeStocks(const QStringList& Lines, QStringList& Accepted);
    bool CheckNodeStock(const QString& Code, const QString& Market, QString& Reason, QString& InterCode, QString& Name);
    bool UpdateNodeStockWeights(const QStringList& Lines);
    // "维度比重导入", "证券基准导入" and the classification tree.
    bool ImportDimWeights();
    bool ImportStockBenchmark();
    void ImportTradeTypeTree(int Kind);
    // "多维度证券导入" and "维度数据导入".
    bool ImportStocksByDim();
    bool ImportDimData();
    bool ReadDimSheets(const std::vector<TWorkbookSheet>& Sheets, TTradeStockImp& Imp);
    // Per node the lines in the order the rows first name it; raises KwError for a node that
    // is not there or not unique.
    void ReadDimDataRows(const std::vector<QStringList>& Rows, QStringList& Serials, std::vector<QStringList>& Lines);

    void KwBitBtn1Click();
    void ModeClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    void SetModes();
    void ShowHelp();
    void chkExcelSaveAsClick();
    QString ChooseFile(int Kind, const QString& Extra = QString());
    // The sheets of a chosen file; false after the mode's message was shown.
    bool OpenBook(const QString& FileName, std::vector<TWorkbookSheet>& Sheets, const QString& OpenError,
                  bool CheckExtension);
    TDimImpNode CurrentNode() const;
    QString ClassCode() const;
    QString ClassName() const;
    QString DimSerial() const;
    QString FundText() const;
    // The market numbers a text stands for, in the order they are tried; empty when none.
    QStringList MarketsOf(const QString& Market, bool Strict) const;
    void ShowReport(const QStringList& Lines);
    bool RunBlock(const QStringList& Statements, const QString& Caption, QString& Error);

    std::unique_ptr<TKWQuery> classRow_;
    TfrmWaitTipBox* wait_ = nullptr;
    std::unique_ptr<TMarketTransfer> transfer_;
    // The node's own securities, its parent's and its siblings', read once per run.
    struct CheckState {
        TDimImpNode node;
        bool stockPower = false, contain = false, mutex = false, replace = false;
        QSet<QString> own, parent, siblings;
    };
    std::unique_ptr<CheckState> check_;
};

}  // namespace risk
