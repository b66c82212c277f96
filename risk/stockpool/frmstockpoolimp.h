#pragma once
// "股票池导入": members read from workbooks, one sheet per pool (row 1 a heading; code in
// column 2, market in 4, memo in 5, dates in 6 and 7), run through the engine with its
// report, then sent. Three ways to find the files: the selected pool's file, the files stored
// with the pools, or one workbook whose sheets are named after pools.

#include "framework/ui/forms/kwforms.h"
#include "risk/stockpool/stockfilerec.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class TKWQuery;

namespace risk {

class TfrmStockPoolImp : public TKwForm {
    Q_OBJECT
public:
    // Config as the desk prepares it for the pool type's checks; Serial the selected pool
    // (empty or "-1" for none).
    TfrmStockPoolImp(const TTradeStockConfig& Config, const QString& Serial, QWidget* parent = nullptr);
    ~TfrmStockPoolImp() override;

    QRadioButton* rbByPath;      // "根据导入文件路径批量导入"
    QRadioButton* rbOneFile;     // "单文件批量导入"
    QRadioButton* rbSinglePool;  // "单个股票池导入"
    QRadioButton* rbAppend;      // "追加方式"
    QRadioButton* rbReplace;     // "替换方式"
    QCheckBox* chkDeleteMutex;
    QCheckBox* chkCheckCount;
    QLineEdit* edtPath;
    QPushButton* btnBrowse;
    QTextEdit* memoHelp;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    TKWQuery* QryFree;

    void btnOKClick();
    // Fills Records by the chosen mode; raises KwError with the reason.
    void LoadFile();

    TStockFileRecManager Records;
    TTradeStockConfig Config;

private:
    void ModeChanged();
    // One sheet's rows as records of the pool.
    void AddSheetRows(const QString& Serial, const std::vector<QStringList>& Rows);
    void LoadStoredPaths();
    void LoadOneWorkbook();
    QString serial_;
};

}  // namespace risk
