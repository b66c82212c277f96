#pragma once
// "指令参数设置": the operator's own defaults for instruction entry, one setting per control,
// kept in the operator configuration under the section of the entry form's kind.

#include "framework/ui/forms/kwforms.h"

#include <QHash>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TBaseControl;
class TRadioGroup;

namespace instructions {

class TfrmInstrParamSet : public TKwForm {
    Q_OBJECT
public:
    // Kind 6 bulk trade, 9 fixed income, others the instruction entry.
    explicit TfrmInstrParamSet(int Kind, QWidget* parent = nullptr);

    static QString SectionOfKind(int Kind);
    QString Section() const { return section_; }
    bool English() const { return english_; }

    QTabWidget* pcParams;
    QWidget* tsParams;
    QWidget* tsFocus;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QLineEdit* edtValidDays;
    QCheckBox* chkShowClassType;
    QComboBox* cboClassType;
    QLineEdit* edtExBefore;
    QLineEdit* edtExAfter;
    QLineEdit* edtDealBefore;
    QLineEdit* edtDealAfter;
    TRadioGroup* rgBondAmount;  // BondAmountInputStyle, or FixedIncomeInputStyle for kind 9

    QCheckBox* Check(const QString& Key) const { return checks_.value(Key); }
    TBaseControl* Picker(const QString& Key) const { return pickers_.value(Key); }
    TRadioGroup* Radio(const QString& Key) const { return radios_.value(Key); }
    // Whether the kind shows the setting of that key.
    bool Shown(const QString& Key) const;

    // The checks, then every setting written; false (nothing written) on a refusal.
    bool Save();

private:
    void setupUi();
    void ApplyKind();
    void FillClassTypes();
    void LoadSettings();
    QString Read(const QString& Key, const QString& Default = QString()) const;
    void Write(const QString& Key, const QString& Value);
    bool Refuse(const QString& Text, QWidget* Focus);

    QCheckBox* AddCheck(QWidget* page, const QString& key, const QString& caption);
    TBaseControl* AddPicker(QWidget* page, const QString& key, const QString& caption, const QStringList& items, bool multi);
    TRadioGroup* AddRadio(QWidget* page, const QString& key, const QString& caption, const QStringList& items);

    int kind_;
    QString section_;
    bool english_ = false;
    bool sameReverseOn_ = false;
    QString savedSetItems_;
    QHash<QString, QCheckBox*> checks_;
    QHash<QString, TBaseControl*> pickers_;
    QHash<QString, TRadioGroup*> radios_;
    QStringList shown_;
};

// The modal result: 1 after a successful save.
int ShowInstrParamSet(int Kind);

}  // namespace instructions
