#pragma once
// TfrmLocalStation "本机信息": the station identifier, the operator's company and the
// logged-in operator.

#include "framework/ui/forms/kwforms.h"

class TBcEdit;
class QPushButton;

class TfrmLocalStation : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmLocalStation(QWidget* parent = nullptr);
    TBcEdit* bcedtOperator;
    TBcEdit* bcedtCompany;
    TBcEdit* bcedtStation;
    QPushButton* btnClose;
    void FillValues();

private:
    void setupUi();
};

// The cache's name for a number, else the number in brackets so the row is still known.
QString OperatorDisplayName(const QString& OperatorNo);
QString CompanyDisplayName(const QString& CompanyNo);
