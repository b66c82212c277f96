#pragma once
// The window of the extended maintenance lists: list frames on the sheets of pgBase and one
// bottom bar whose buttons mirror those of the frames on the active sheet, so that several
// frames share one set of buttons and keys; F5 reloads them, Ctrl+Alt+P shows their
// statements. Descendants build their frames on the sheets, then call InitTemplateFrames.

#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/kwforms.h"

#include <QList>
#include <QPointer>

class QAction;

namespace bank {

class TToolBar;
class TToolButton;
class TfmBaseMgntTemplateFrameEx;

class TfrmBaseMgntTemplateEx : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmBaseMgntTemplateEx(QWidget* Parent = nullptr);

    TPanel* pnlBase;
    TPageControl* pgBase;
    TTabSheet* tbsBase;
    TPanel* pnlBar;
    TPanel* pnlBtn;
    TPanel* pnlSearch;
    TPanel* pnlMode;
    TPanel* pnlClose;
    TPanel* pnlOtherBtn;
    TPanel* pnlExtraBtn;
    TToolBar* tbrSearch;
    TToolBar* tbrMode;
    TToolBar* tbrClose;
    TToolBar* tbrOtherBtn;
    TToolBar* tbrExtraBtn;
    TToolButton* btnQuery;
    TToolButton* btnMode;
    TToolButton* btnClose;
    TToolButton* btnAdd;
    TToolButton* btnModify;
    TToolButton* btnDelete;
    TToolButton* btnLogout;
    TToolButton* btnCheck;
    TToolButton* btnPreview;
    TToolButton* btnExport;
    TToolButton* btnSelectFields;
    QAction* actRefresh;
    QAction* actShowSQL;

    bool FBarVisible = false;
    QString FWindowParam;

    void MirrorFrameButtons(TfmBaseMgntTemplateFrameEx* Frame);
    QList<TfmBaseMgntTemplateFrameEx*> GetActiveFrames() const;
    void ActivateFrames();
    void DeactivateFrames();

    void pgBaseChange();
    void actRefreshExecute();
    void actShowSQLExecute();
    void FormShow();
    void FormHide();

protected:
    // Initialises every frame of the window once; descendants call it when their frames stand.
    void InitTemplateFrames();
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void setupUi();
    QList<TfmBaseMgntTemplateFrameEx*> AllFrames() const;
    QList<TToolBar*> Bars() const;
    QList<TPanel*> BarPanels() const;
    QPointer<TfmBaseMgntTemplateFrameEx> mirrored_;
};

}  // namespace bank
