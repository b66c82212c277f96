#pragma once
// "组合分析": the window the menu opens, with the portfolio page and the template management
// page as its tabs, each shown by a rights letter of menu 5500 ("1", "2").

#include "framework/ui/forms/kwforms.h"

class QTabWidget;
class QToolButton;
class QAction;

namespace orders {

class TfrmDimNew;
class TfrmMultiAssetsEntrusts;

class TfrmPortfolio : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmPortfolio(QWidget* owner = nullptr);
    ~TfrmPortfolio() override;

    QTabWidget* pgcMgnt;
    QWidget* tsProtfolioAnalysis;
    QWidget* tsPortFolioCompare;
    QWidget* tsAnsysQuery;
    QWidget* tsStockModel;
    QWidget* Panel1;
    QToolButton* btnset;
    QAction* actRefresh;

    void pgcMgntChange();
    void btnsetClick();
    void actRefreshExecute();
    void ShowFirstVisiblePage();
    TfrmMultiAssetsEntrusts* PortfolioPage() const { return page_; }
    TfrmDimNew* TemplatePage() const { return templates_; }

private:
    TfrmMultiAssetsEntrusts* page_ = nullptr;
    TfrmDimNew* templates_ = nullptr;
};

}  // namespace orders
