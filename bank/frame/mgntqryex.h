#pragma once
// The condition dialog of the extended maintenance lists and deal queries: a descendant places
// condition controls on pnlCtl, each describing in its help keyword "field|operator|quote
// flag|column" the item it makes; the dialog turns them into a condition text and back, adds
// four conditions of its own on the check tab (state, kind and the two operators) and keeps
// the operator's named favourite conditions, one of them the default.

#include "bank/frame/parser.h"
#include "bank/frame/templatepublicex.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QToolButton;
class TKwBitBtn;
class TKwButton;
class Tkwcheckcombo;
class TBaseControl;
class TKwDateTimePicker;
class TKwEdit;

namespace bank {

struct TConditionItem;

class TfrmBaseMgntQryTemplateEx : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmBaseMgntQryTemplateEx(QWidget* Parent = nullptr);
    ~TfrmBaseMgntQryTemplateEx() override;

    TPanel* pnlTopInfo;
    QLabel* lblTitle;
    QLabel* lblTitleDetail;
    TPanel* pnlClient;
    TPanel* pnlCtlPlus;
    TPanel* pnlCtl;
    TPanel* pnlFavorite;
    QComboBox* cboFavorite;
    QCheckBox* chkFavSave;
    QToolButton* spbDefault;
    QToolButton* spbDelete;
    QLabel* lblCheckStatus;
    Tkwcheckcombo* chkcboCheckStatus;
    QLabel* lblOPType;
    Tkwcheckcombo* chkcboOPType;
    QLabel* lblInputOperator;
    Tkwcheckcombo* chkcboInputOperator;
    QLabel* lblCheckOperator;
    Tkwcheckcombo* chkcboCheckOperator;
    TPanel* pnlBottom;
    QToolButton* spbFav;
    TKwBitBtn* btnOk;
    TKwButton* btnCancel;

    // Set by the query dialog function before the dialog shows.
    int FMode = 0;  // 0 official tab, 3 check tab
    QString FCaption, FConfigKey, FContext;
    QString FConditionText;  // in: the list's condition; out: the new one
    TSQLParams FTableParams;
    QString FTabKey;
    QString FCheckTableName;
    // Favourite packages in the order of cboFavorite's entries; the default one first.
    QStringList FFavourites;

    QString CollectConditions(QWidget* Panel);
    void ApplyConditions(QWidget* Panel, const QString& Text);
    void LoadFavourites();
    bool SaveFavourite();
    void FillOperatorLists();

    void FormShow();
    void btnOkClick();
    void spbFavClick();
    void chkFavSaveClick();
    void cboFavoriteSelect();
    void spbDeleteClick();
    void spbDefaultClick();
    // Ctrl+Z: every condition emptied, the favourite dropped.
    void ClearAll();

    virtual void PrepareShowA() { }
    virtual void PrepareShowB() { }
    virtual void PrepareShowC() { }
    virtual void BuildConditions(QString& Text);

protected:
    // Rows of the condition panel's form as the descendants lay them out, each with the help
    // keyword the conditions are built from: a picker captioned in its own frame (no keyword),
    // a date with its tick box, an integer number from Lowest whose blanks are emptied.
    TBaseControl* AddConditionPicker(QFormLayout* Form, TBaseControl* Picker, const char* Name, const char* Caption,
                                     bool Multi);
    TKwDateTimePicker* AddConditionDate(QFormLayout* Form, const char* Name, const char* Key, const char* Caption);
    TKwEdit* AddConditionNumber(QFormLayout* Form, const char* Name, const char* Key, const char* Caption, int Lowest);

    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setupUi();
    void ApplyItems(QWidget* Panel, const std::vector<TConditionItem>& Items);
    QWidget* ConditionPanel() const;
    bool Quoted(const QString& Flag, const QString& Field) const;
    int IndexOfName(const QString& Name) const;
    int IndexOfCondition(const QString& Condition) const;
    void FailFocus();
    bool shown_ = false;
};

// Copies the frame's arguments into Dialog and shows it; 1 on OK with the new condition text.
int ShowMgntQueryDialog(TfrmBaseMgntQryTemplateEx* Dialog, QString& Condition, const TQueryDlgParams& Params,
                        const TSQLParams& Tables);

}  // namespace bank
