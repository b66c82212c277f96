#pragma once
// The condition dialog of the business-special list: business class (only "E"), markets,
// security types, directions and control types, each a multiple choice.

#include "framework/ui/templates/basemgntqrytemplate.h"

class TBcDictionary;
class TBcEntrustDirection;
class TBcMarket;
class TBcStockType;
class Tkwcheckcombo;

namespace instructions {

// Page kind and condition rows: 0 when confirmed (the rows then hold the new conditions),
// -1 otherwise.
int ShowBusinessSpecialQuery(const QString& Unused, TConditionPacket& Rows, int PageKind);

class TQuerydeskSpecialForm : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TQuerydeskSpecialForm(QWidget* parent = nullptr);
    TBcDictionary* bcBusinClass;
    TBcMarket* bcmrkt;
    TBcStockType* bcstcktyp;
    TBcEntrustDirection* bcentrustdirection;
    Tkwcheckcombo* fmDicControlType;

protected:
    void FormShow() override;

private:
    void setupUi();
    void BusinClassChanged();
    void MarketChanged();
};

}  // namespace instructions
