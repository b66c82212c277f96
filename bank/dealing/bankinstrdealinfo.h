#pragma once
// "交易信息汇总" of the interbank dealing desk: the executed interbank deals the operator's
// rights cover, one column group per business, narrowed by "高级查询" (a past deal day reads
// the history tables), printed and exported.

#include "framework/data/query/sqlvalue.h"
#include "framework/ui/forms/kwforms.h"
#include "framework/ui/templates/templatepublic.h"

#include <functional>
#include <optional>

class QAction;
class QPushButton;
class QTableView;
class TKwDataSetModel;
class TKWQuery;

namespace bank {

// The summary's shown text of a field of a deal row (nullopt: the stored text); Row gives the
// row's other fields.
std::optional<QString> SummaryText(const QString& Field, const QString& Value,
                                   const std::function<QString(const char*)>& Row);

class TfrmBankInstrDealInfo : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmBankInstrDealInfo(QWidget* Owner = nullptr);
    ~TfrmBankInstrDealInfo() override;

    bool SummaryHistoryMode = false;
    QString SummarySelect, SummaryFromCurrent, SummaryFromHistory, SummaryWhere, SummaryCondition, SummaryOrder;
    TSqlBinds SummaryBinds;  // the condition's values
    TConditionRows cdsCondition;

    TKWQuery *kwqryInstrDealInfo, *kwqryDealMortagage;
    TKwDataSetModel* dsInstrDealInfo;
    QTableView* dbgridInstrDealInfo;
    QPushButton *btnTradePrint, *btnExport, *btnPrint, *kwbtbtnQry, *kwbtbtnkwrefesh, *kwbtbtnkwselectfield, *kwbtbtnSet;
    QAction *actRefresh, *actShowSQL;

    void QuerySummary();
    void ActivateSummary();
    void DeactivateSummary();
    void kwbtbtnQryClick();
    void btnPrintClick();
    void btnExportClick();
    void actShowSQLExecute();
    // "参数定制": the ticket folders of the bank parameters.
    void kwbtbtnkwrefeshClick();
    void kwbtbtnkwselectfieldClick();
    void kwbtbtnSetClick();
    // The trade ticket of the current summary row.
    void btnTradePrintClick();
    QString SummarySql() const;
    // The advanced query dialog; tests answer it.
    std::function<int(TConditionPacket&)> AskQuery;

private:
    void setupUi();
    void LayoutColumns();
};

}  // namespace bank
