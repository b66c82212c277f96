#pragma once
// "股票池查询": the company's stock pools as a tree and the securities of the chosen pool (with
// those of its sub-pools when the pool dimension contains them), filtered by code and type.

#include "orders/queries/formmaindetailbase.h"

#include <QColor>

#include <vector>

class QLabel;
class QLineEdit;
class TBcStockCode;
class TDBTreeView;
class TKwDataSet;
class Tkwcheckcombo;

namespace orders {

struct TPoolRow {
    qint64 No = 0, Parent = 0;
    QString Code;
};

// The codes of pool No and of every pool below it, depth first, comma-joined.
QString CollectChildCodes(const std::vector<TPoolRow>& Pools, qint64 No);
// The text colour of a pool type: olive for "X", red for "Y", black otherwise (a member row
// goes by the type's first character).
QColor PoolTypeColour(const QString& Type);
// Whether a member of stock type Type passes the chosen types (comma text): whole items only.
bool PoolTypeChosen(const QString& Chosen, const QString& Type);

class TfrmStockPool : public TfrmMainDetailBase {
    Q_OBJECT
public:
    explicit TfrmStockPool(QWidget* owner = nullptr);
    ~TfrmStockPool() override;

    TDBTreeView* tvStockList;
    TBcStockCode* bcstckcdQuery;
    Tkwcheckcombo* kwccomtype;
    QLineEdit* lbledtName;
    QLineEdit* lbledtType;
    QLineEdit* lbledtParent;
    TKWQuery* kwqrystockpool;
    TKwDataSet* kwqrylocaldata;
    QString ContainMode = QStringLiteral("0");
    QString CodeList;

    void tvStockListClick();
    void btnQueryClick();
    void btnReflushClick();
    void btnPrintClick();

protected:
    void FormShow() override;

private:
    void setupUi();
    void ColourTree();
    void RebuildMembers();
    bool shown_ = false;
};

}  // namespace orders
