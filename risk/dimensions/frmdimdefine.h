#pragma once
// The dimension definition window "维度维护": the company's own classes, the node tree of the
// chosen class with its node maintenance, a look at an earlier day, and the pages of the two
// reviews its rights show. The securities of a node and the attribute pages hang on the right
// of the first page.

#include "framework/ui/forms/kwforms.h"

#include <QIcon>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class TCustomKwComboBox;
class TDBTreeView;
class TKWQuery;
class TKwDataSet;

namespace orders {
class TFrmQryDim;
}

namespace risk {

// Node is below Ancestor by at most three parent steps of the cached tree.
bool IsDescendantNode(const QString& Ancestor, const QString& Node);
// The nodes below Node in its tree (of the trade type when given), Node itself last with
// IncludeSelf; nullptr when none.
std::unique_ptr<QStringList> GetDescendantNodes(const QString& Node, bool IncludeSelf, const QString& TradeType);

class TfrmDimDefine : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmDimDefine(QWidget* parent = nullptr);
    ~TfrmDimDefine() override;

    QTabWidget* pgc1;
    QWidget* tsDim;
    QWidget* tsDimCheck;
    QWidget* tsDynamicDimCheck;
    QWidget* Panel1;
    QSplitter* Splitter1;
    QToolButton* pngbtnclose;
    QToolButton* pngbtnexpand;
    TCustomKwComboBox* cboTradeType;
    TCustomKwComboBox* cboFund;
    QToolButton* SpeedButton1;
    QPushButton* btnSearch;
    QWidget* pnlDim;
    QWidget* Panel4;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDel;
    QPushButton* btnAddNext;
    TDBTreeView* tvtreeType;
    // A node shows picture (level + 1), its top nodes being level 0.
    std::vector<QIcon> ImageList2;
    QPlainTextEdit* MemoSql;
    QLabel* stbCaption;
    QLabel* stbCount;
    TKWQuery* qryTradeType;
    TKWQuery* QryType;
    TKWQuery* QryFree;
    TKWQuery* QryDimClassLocate;
    TKWQuery* bondinfo;
    TKWQuery* WarrantInfo;
    TKWQuery* AppraiseInfo;
    orders::TFrmQryDim* FrmQryDim;

    // The window state.
    QString QueryDate;
    QString MenuRights;
    bool StockReviewOn = false;
    bool DefinitionReviewOn = false;
    bool AllowSelfReview = false;
    QString ClassSerial;
    bool ClassMutex = false, ClassContain = false, ClassLevelFlag = false;
    int ClassCompanyRelation = 0;
    bool WeightsEditable = false;
    bool TreeReady = false;

    void FillClassCombo();
    void cboTradeTypeChange();
    void UpdateButtons();
    void btnAddClick();
    void btnEditClick();
    void btnAddNextClick();
    void btnDelClick();
    void btnSearchClick();
    void actRefreshExecute();
    void SpeedButton1Click();
    void pngbtncloseClick();
    void pngbtnexpandClick();
    void TraceSql(TKwDataSet* Query, const QString& Tag);
    // The securities of the current node (their list comes with its own page).
    void LoadNodeStocks(const QString& InterCode);
    // The class key and dimension code of the chosen class; empty without one.
    QString ClassKey() const;
    QString ClassCode() const;
    bool PastDate() const;
    // Level of the current tree node, 0 at the top.
    int CurrentLevel() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void ShowLevelImages();
    void FormCreate();
    void Refresh();
    void ReopenTree();
    void OpenNodeDialog(bool AddMode, const QString& Fund, const QString& Parent, const QString& Root,
                        const QString& ClassNo, const QString& Code, bool& Stored);
    QString ClassField(const char* Name) const;
    QString RuleUsers(const QStringList& Nodes);
    bool firstShow_ = true;
};

}  // namespace risk
