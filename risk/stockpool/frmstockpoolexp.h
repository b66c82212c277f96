#pragma once
// "股票池导出": the members of the desk's chosen node, of every pool below it, or of all pools,
// written to a workbook on one sheet or on a sheet per pool, in the layout the import reads
// or in the desk's member grid columns.

#include "framework/ui/forms/kwforms.h"

#include <QString>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class TKWQuery;

namespace risk {

class TfrmStockPool;

// A column of the export: the member field it comes from and its title.
struct TPoolExportColumn {
    QString Field;
    QString Title;
};

// The columns the import reads: name, code, an always empty column, market number, memo.
std::vector<TPoolExportColumn> ImportLayoutColumns();
// The field list the member query takes for the columns: "l_serial_id" first.
QString ExportFieldsSql(const std::vector<TPoolExportColumn>& Columns);

class TfrmStockPoolExp : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmStockPoolExp(TfrmStockPool* Desk);
    ~TfrmStockPoolExp() override;

    QRadioButton* rbExport;          // "导出": one sheet
    QRadioButton* rbExportByPool;    // "分股票池导出": a sheet per pool of the node
    QRadioButton* rbExportAll;       // "分股票池导出全部": a sheet per pool of all
    QRadioButton* rbImportLayout;    // "导入需要模式"
    QRadioButton* rbStandardLayout;  // "标准模式"
    QTextEdit* memoNote;
    QLabel* lblProgress;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    TKWQuery* QryPools;
    TKWQuery* QryStocks;

    // "确定": the file asked for, then the export. "取消" closes, or, while an export runs,
    // stops it after asking.
    void btnOKClick();
    // The export into FileName; false, after its message, when it failed or was stopped (the
    // file then stays as it was).
    bool ExportTo(const QString& FileName);
    bool Running() const { return running_; }

protected:
    void done(int Result) override;

private:
    std::vector<TPoolExportColumn> Columns() const;
    bool LoadPools(int Kind);
    bool LoadMembers(const std::vector<TPoolExportColumn>& Columns, int Kind);
    bool WriteSheets(const QString& FileName, const std::vector<TPoolExportColumn>& Columns, bool PerPool);

    TfrmStockPool* desk_;
    bool running_ = false;
    bool stop_ = false;
};

}  // namespace risk
