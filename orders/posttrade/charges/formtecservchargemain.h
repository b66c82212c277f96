#pragma once
// "技术服务费": the service-charge and commission statistics in four tabs; which tabs exist is
// decided once, from the digits 1-4 in the operator's rights on the menu row it was opened
// from (7006 or 1812).

#include "framework/ui/forms/kwforms.h"

#include <QString>

class QTabWidget;

namespace orders {

class TfmFormTchServCharAccount;
class TfmFormTchServCharAsset;
class TfmFormFeeQueryYJ;
class TfrmRealDeal;

class TfmFormTecServChargeMain : public TKwForm {
    Q_OBJECT
public:
    // Rights: the operator's rights letters on the menu row; the cache's when left out.
    explicit TfmFormTecServChargeMain(int MenuNo, QWidget* parent = nullptr);
    TfmFormTecServChargeMain(int MenuNo, const QString& Rights, QWidget* parent = nullptr);

    QTabWidget* pgcMain;
    QWidget* tsAccountReport;
    QWidget* tsAssetReport;
    QWidget* tsRealDeal;
    QWidget* tsFeeYJ;

    int MenuNo() const { return menuNo_; }
    QString Rights() const { return rights_; }
    TfmFormTchServCharAccount* AccountPage = nullptr;
    TfmFormTchServCharAsset* AssetPage = nullptr;
    TfrmRealDeal* DealQueryPage = nullptr;
    TfmFormFeeQueryYJ* CommissionPage = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    // The statistics page of the tab now in front is shown.
    void TabShown(int Index);
    bool shown_ = false;
    void CreatePages();
    void ShowTab(QWidget* Sheet, bool Shown, bool MakeActive);
    int menuNo_;
    QString rights_;
};

}  // namespace orders
