#pragma once
// The module window a split form places into a region: a form hosting entry frames, embedded in
// a region's panel or docked as a page of a tab sheet. Closed by its user while embedded, it
// comes back into its panel.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/windowmessages.h"

#include <QPointer>

class QFrame;

namespace bank {

class TfrmBaseForm : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmBaseForm(QWidget* Parent = nullptr);

    QFrame* Panel1;
    QString ModuleClassName;
    QWidget* ParentForm() const { return parentForm_; }
    void SetParentForm(QWidget* Panel) { parentForm_ = Panel; }

    // FrameShow / FrameRefresh of every frame placed directly on the form.
    virtual void ShowFrames();
    virtual void RefreshFrames();
    virtual void AfterQuery() { }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setupUi();
    QPointer<QWidget> parentForm_;
};

// The form becomes the client of Panel, without border; a panel (a region or a plain panel)
// becomes its ParentForm.
void EmbedInPanel(TKwForm* Form, QWidget* Panel);
// The form leaves its panel or page: no alignment, no parent, no ParentForm.
void DetachModuleForm(TKwForm* Form);
// Docks Control into Site (nullptr: undocks it); never raises, answers false.
bool SafeManualDock(QWidget* Control, QWidget* Site);

}  // namespace bank
