#pragma once
// "资产分析": the asset-unit analysis window. Until its analysis tree arrives its analysis
// page holds the account asset pane, which "查询" queries; the multi-account trading window
// embeds it with only that page.

#include "framework/ui/forms/kwforms.h"

class QPushButton;
class TPageControl;
class TTabSheet;

namespace orders {

class TfrmFund;

class TfrmAssetUnitQuery : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmAssetUnitQuery(QWidget* owner = nullptr);

    // The menu whose rights letters choose the pages.
    QString MenuNo;
    TPageControl* pgcMain;
    TTabSheet* tsAnalysis;
    QPushButton* KwBitBtn1;  // "查询"
    TfrmFund* FundPane = nullptr;

    void SetAnalysisOnly(bool On);
    bool AnalysisOnly() const { return analysisOnly_; }
    void KwBitBtn1Click();

private:
    bool analysisOnly_ = false;
};

}  // namespace orders
