#pragma once
// The base of the advanced-query dialogs of the base-data windows: a descendant lays out
// keyed controls on pnlCtl; on OK every control that holds a value becomes a condition row.
// HelpKeyword of a control: field|operator|quoting|case|part index (only the field is
// required; the operator defaults to "IN" for a check-combo, else "=").

#include "framework/data/middleware/kwpackage.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/templates/formkwbase.h"
#include "framework/ui/templates/templatepublic.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class TKwButton;
class Tkwcheckcombo;

class TfrmBaseMgntQryTemplate : public Tfrmkwbase {
    Q_OBJECT
public:
    explicit TfrmBaseMgntQryTemplate(QWidget* parent = nullptr);

    TPanel* pnlTopInfo;
    QLabel* lblTitle;
    QLabel* lblTitleDetail;
    TPanel* pnlClient;
    TPanel* pnlCtl;
    TPanel* pnlCtlPlus;
    Tkwcheckcombo* chkcboCheckStatus;
    Tkwcheckcombo* chkcboOPType;
    Tkwcheckcombo* chkcboInputOperator;
    Tkwcheckcombo* chkcboCheckOperator;
    TPanel* pnlFavorite;
    QComboBox* cboFavorite;
    QCheckBox* chkFavSave;
    QToolButton* spbDefault;
    QToolButton* spbDelete;
    TPanel* pnlBottom;
    QToolButton* spbFav;
    TKwButton* btnOk;
    TKwButton* btnCancel;
    TKwButton* btnClear;

    TConditionRows cdsCondition;

    void SetPageKind(int Kind) { pageKind_ = Kind; }
    int PageKind() const { return pageKind_; }

    virtual void PrepareDialog() { }
    virtual void BuildConditions();
    virtual void ShowConditions(QWidget* Container);
    virtual void ClearConditions(QWidget* Container);
    void BuildConditionRows(QWidget* Container);
    void PrepareDatePickers(QWidget* Container);

    // Keeps the name typed in cboFavorite as an entry (ID, Name, Default "1"/"2", Value) of the
    // dialog's own list; false when refused or declined. Entries live as long as the dialog.
    bool SaveFavourite();
    const std::vector<TkwPackage>& Favourites() const { return favourites_; }

    void btnOkClick();
    void btnClearClick();
    void spbFavClick();
    // Call once the descendant's controls are on pnlCtl.
    void FormCreate();

protected:
    void showEvent(QShowEvent* event) override;
    virtual void FormShow();
    // What an entry stores; the template keeps none, a descendant that stores favourites fills it.
    virtual QString FavouriteValue() const { return QString(); }

private:
    void setupUi();
    void SetCheckFilters();
    bool created_ = false;
    int pageKind_ = 1;
    std::vector<TkwPackage> favourites_;
};
