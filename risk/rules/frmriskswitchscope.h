#pragma once
// The switch rules on the scope rows of the position rule form: no thresholds, the alarm
// operation in the compare-direction combo, control mode, level, accounts, units and the
// selectors as the position rules hold them.

#include "risk/rules/frmriskvaluea.h"

#include <functional>

namespace risk {

class TfrmRiskSwitchScope : public TfrmRiskValueA {
    Q_OBJECT
public:
    explicit TfrmRiskSwitchScope(QWidget* owner = nullptr);

    void FormCreate() override;
    void LoadFromValues(const QStringList& Values) override;
    void CollectValues() override;
    void SaveRule(QString& Out) override;

protected:
    // A labelled row of the condition page below After.
    QWidget* AddRow(const char* Name, const QString& Caption, QWidget* Control, QWidget* After, QLabel** Label = nullptr);
    // The show every switch form makes: caption and summary, the first mode of a new rule,
    // the class list by the definition, the alarm operation shown.
    void ShowSwitch(const QString& Caption, const QString& SubTitle);

private:
    bool shown_ = false;
};

}  // namespace risk
