#pragma once
// Frames many rule forms embed: the securities of a rule controlled by security (parameter
// rows "B"), the exposure set a ratio rule compares with (parameter row "F") and the weight
// range of a dimension.

#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TBcStockCode;
class TKwEdit;
class TKWQuery;
class TKwDataSetModel;

namespace risk {

class TStockInputFrame : public QWidget {
    Q_OBJECT
public:
    explicit TStockInputFrame(QWidget* parent = nullptr);

    TBcStockCode* fmStockCode1;
    QPushButton* btnSelect;
    QPushButton* btnDelete;
    QPushButton* btnAdd;
    QTableView* GridStockList;
    TKWQuery* QryStockList;

    // "report code|name|internal code" per security, each once.
    QStringList StockList;
    bool AllowMultiple = false;
    // The security classes that may be entered; empty allows every class.
    QString AllowedStockTypes;

    void btnSelectClick();
    void btnAddClick();
    void btnDeleteClick();
    void ClearStocks();
    // Rows with vc_report_code, vc_stock_name and vc_inter_code.
    void LoadStocks(TKWQuery& Query);
    void BuildParamSql(const QString& SerialNo, QString& Out) const;
    // Raises "批量操作刷新证券列表出错:" on a failed query.
    void RefreshGrid();

private:
    bool RefuseSecond();
    TKwDataSetModel* model_;
};

class TRiskAssetValueFrame : public QWidget {
    Q_OBJECT
public:
    explicit TRiskAssetValueFrame(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* cboValueType;
    QLabel* Label2;
    QComboBox* cboValueSerial;

    // "0|全体有效" and "1|账户层" as the kinds text holds them.
    static void FillValueTypes(const QString& Kinds, QStringList& List);
    // The exposure sets of the kind; a failed query leaves the list empty.
    static void FillValueSerials(const QString& Kind, QStringList& List);
    void cboValueTypeChange();
    void SelectValue(const QString& Kind, const QString& SerialNo);
};

// A stored fraction as the percentage typed ("##0.##"), "0" for no number.
QString PercentOfFraction(const QString& Fraction);
// A typed percentage as the stored fraction, shortest text.
QString FractionOfPercent(const QString& Percent);

// "维度标准权重比例范围": percentages from 0 to 100, the lower never above the upper.
class TDimControlFrame : public QWidget {
    Q_OBJECT
public:
    explicit TDimControlFrame(QWidget* parent = nullptr);

    TKwEdit* edtUpperLimit;
    TKwEdit* edtLowerLimit;

    void edtUpperLimitExit();
    void edtLowerLimitExit();
};

}  // namespace risk
