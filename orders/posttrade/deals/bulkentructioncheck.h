#pragma once
// "大宗交易委托查询": the trader's bulk-trade entrusts of today or, after an advanced query over
// past days, of the history, and the withdraw of the one under the cursor: through the
// electronic interface for the entrusts launched so ("I", "J"), else as an urgent withdraw,
// the entrust marked as being withdrawn only once he confirmed and given its own status back
// when the withdraw did not go.

#include "orders/posttrade/deals/dealcheckpage.h"

namespace orders {

class TBulkEntructionCheckForm : public TDealCheckPage {
    Q_OBJECT
public:
    TBulkEntructionCheckForm(QWidget* Owner, const QString& Mode);

    TKwCheckBox *ckbDealed, *ckbCancel;
    TKwCheckBox *chkCheck, *chkFail, *chkCancel;

    void RefreshList() override;
    QString ListSql() const override;
    void btnBackClick();
    // The statement that sets the entrust's status, as a block that commits or rolls back.
    static QString EntrustStatusBlock(int EntrustSerialNo, const QString& Status);

protected:
    int ShowConditionDialog(TConditionPacket& Rows, QString& Combis, bool& History) override;
    void dsApplyExeInfoDataChange() override;

private:
    void FormCreate();
};

}  // namespace orders
