#pragma once
// The bond window's lists: "询价信息", the inquiry requests the operator may act on with the
// results of the chosen one, and "持仓信息", the interbank bond holdings with what is still
// available of each for T+0 and T+1, fetched in the background. The window takes rows over.

#include "bank/frame/ubaseframe.h"

#include <QHash>
#include <QString>

#include <memory>

class QLabel;
class QSplitter;
class QTableView;
class TGridFooter;
class TKWQuery;
class TKwDataSet;
class TKwCheckBox;
class TPageControl;
class TTabSheet;

class TDataGridModel;

namespace bank {

class TEnableThreadManager;

// The grid's current row made the dataset's, without a selection signal.
void ShowCursorRow(QTableView* Grid, TKwDataSet& DataSet);

class THoldBondList : public TBaseFrame {
    Q_OBJECT
public:
    explicit THoldBondList(QWidget* Owner = nullptr);
    ~THoldBondList() override;

    TPageControl* pgBondReference;
    TTabSheet *tbsRequestQuotation, *tbsBondHold;
    QWidget *pnlBondReferenceTop, *pnlHoldHint, *pnlLinkInterface, *pnlRequest, *pnlResult, *pnlResultTop;
    QLabel *lblHoldHint, *lblInstrDirected;
    QSplitter* sptLeft;
    QTableView *dbgdRequest, *dbgdResult, *dbgdBondHold;
    TGridFooter* dbgdBondHoldFooter;
    TKwCheckBox *chkFund, *chkCombi, *chkInvestType;
    TKWQuery *kwqryRequest, *kwqryResult, *kwqryBondHold;
    TDataGridModel *dsRequest, *dsResult, *dsBondHold;

    QString FundId, CombiId, InvestType;
    bool RefreshSuspended = false;
    QString AmountUnit = QStringLiteral("万元");

    void SetFundId(const QString& Id) { FundId = Id; }
    void SetCombiId(const QString& Id) { CombiId = Id; }
    void SetSourceKind(const QString& Kind);
    void RefreshData();
    bool DoFrameCall(const QString&, const QVariantList&) override { return false; }

    // The holding row's key "l_fund_id;l_basecombi_id;vc_inter_code;c_invest_type".
    static QString HoldKeyFields();
    bool UsableShown() const { return showUsable_; }
    // The availability of the current round is still being fetched.
    bool AmountsPending() const;
    TEnableThreadManager* AmountManager() const { return amounts_.get(); }
    // What the availability columns show for a holding row; empty while none is known.
    QString UsableText(int Row, bool T0) const;

    // The statements as last run (also for tests).
    QString LastRequestSql, LastHoldSql;

private:
    void setupUi();
    void pgBondReferenceChange();
    void dsRequestDataChange();
    void StartAmounts();
    void AmountsReady();
    QString requestSql_, resultSql_, holdSql_;
    QString sourceKind_;
    bool showUsable_ = true;
    bool investTypeColumn_ = false;
    int lastRequestId_ = -1;
    std::unique_ptr<TEnableThreadManager> amounts_;
    // The fetched figures by holding key, so a sort while they come keeps each on its row.
    QHash<QString, std::pair<double, double>> usable_;
    std::vector<QString> roundKeys_;
    std::pair<double, double> usableSum_{0, 0};
};

}  // namespace bank
