#pragma once
// The base of the operators' own-defaults dialogs: every control whose HelpKeyword holds a key
// loads its value from the operator configuration at creation and writes it back on OK; and
// the two panel helpers that keep a panel's check boxes and spin edits by control name.

#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/kwforms.h"

#include <QGroupBox>
#include <QSpinBox>

class QButtonGroup;
class QPushButton;

// The form designer's HelpKeyword of a control (a dynamic property here).
QString HelpKeyword(const QWidget* Control);
void SetHelpKeyword(QWidget* Control, const QString& Key);

// A group of radio buttons chosen by index.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(const QString& title = QString(), QWidget* parent = nullptr);
    void SetItems(const QStringList& items);
    int ItemIndex() const;
    void SetItemIndex(int index);

private:
    QButtonGroup* group_;
};

class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr);
};

class TfrmParamSetting : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmParamSetting(QWidget* parent = nullptr);
    // Runs the creation sequence (hooks, section, load); descendants' constructors call it
    // once their controls exist.
    void FormCreate();

    QString Section() const { return section_; }
    TPanel* pnlBase;
    TPanel* Panel2;
    QPushButton* BtnYes;
    QPushButton* BtnNo;

    void LoadControlValues(QWidget* Container);
    virtual bool SaveControlValues(QWidget* Container);

protected:
    virtual void PrepareControls(QWidget* Container) { Q_UNUSED(Container); }
    virtual void SetSection();
    void SetSectionName(const QString& s) { section_ = s; }

private:
    void setupUi();
    void connectSignals();
    bool LoadOne(QWidget* Control, const QString& Key);
    QString ReadValue(const QString& Key) const;
    QString section_;
};

void LoadPanelFlags(QWidget* Panel, const QString& Section);
void SavePanelFlags(QWidget* Panel, const QString& Section, const QString& SpinText);
bool IsValueOne(const QString& Text);  // BoolToFlag is the common toolbox's (syspublic.h)
