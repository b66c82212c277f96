#pragma once
// The dispense desk's three settings dialogs: the advanced conditions of its list
// ("查询条件设置"), the colours of its rows ("分发颜色设置") and its parameters ("参数设置").

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/templates/basemgntqrytemplate.h"
#include "framework/ui/templates/templatepublic.h"

#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TBcAsset;
class TBcDictionary;
class TBcEntrustDirection;
class TBcFund;
class TBcMarket;
class TBcOperator;
class TBcStockCode;
class TKwDateTimePicker;
class Tkwcheckcombo;

namespace bank {
class TFrameColorSet;
}

namespace instructions {

class TfrmDispenseQuerySet : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmDispenseQuerySet(QWidget* Parent = nullptr);

    TBcOperator *bcOperator, *bcDirectOperator;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcMarket* bcMarket;
    TBcStockCode* bcStockCode;
    TBcEntrustDirection* bcDirection;
    TBcDictionary *bcEntrustStatus, *bcDealStatus, *bcInstrStatus, *bcDispenseStatus, *bcApproveStatus;
    TKwDateTimePicker *dtpBegin, *dtpEnd;
    // The portfolios of the chosen units, comma-joined: handed in before showing, read after OK.
    QString PortfolioList;
    // The cached system date the dates are checked against.
    QDateTime SystemDateTime;

    void btnOkClick();

protected:
    void FormShow() override;
};

// 1 with the conditions and the portfolio list on OK; -1 with a null packet on cancel.
int ShowDispenseQuerySet(TConditionPacket& Conditions, QString& PortfolioList);

class TfrmDispenseColorSet : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmDispenseColorSet(QWidget* Parent = nullptr);

    bank::TFrameColorSet* FrameColorSet;
    QPushButton *btnOk, *btnDefault, *btnCancel;
};

int ShowDispenseColorSet();

class TfrmDispenseParamSet : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmDispenseParamSet(QWidget* Parent = nullptr);

    // The check boxes by their keys.
    QCheckBox* Box(const QString& Key) const;
    Tkwcheckcombo* chkcboState;
    QComboBox* cboDispenseDeal;
    QRadioButton *rbRefreshSelected, *rbRefreshFirst;
    QLineEdit* edtRowHeight;
    QCheckBox* chkForbidAutoTrade;
    QPushButton *btnOk, *btnCancel;

    void FormShow();
    void btnOkClick();

private:
    QList<QPair<QString, QCheckBox*>> boxes_;
};

int ShowDispenseParamSet();

}  // namespace instructions
