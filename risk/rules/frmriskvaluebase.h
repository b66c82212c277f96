#pragma once
// The two bases of the letter forms: rules with up to three thresholds, each with its alarm
// operation, and rules without thresholds whose one operation stands in the compare-direction
// combo. Both load and collect the columns every such rule shares.

#include "risk/rules/frmriskbase.h"

class QLabel;
class TKwEdit;

namespace risk {

class TfrmRiskValueBase : public TfrmRiskBase {
    Q_OBJECT
public:
    explicit TfrmRiskValueBase(QWidget* owner = nullptr);

    QWidget* Panel4;
    QLabel* Label5;
    TKwEdit* edtValue1;
    QLabel* Label6;
    TKwComboBox* cboOperate1;
    QLabel* Label7;
    TKwEdit* edtValue2;
    QLabel* Label8;
    TKwComboBox* cboOperate2;
    QLabel* Label9;
    TKwEdit* edtValue3;
    QLabel* Label10;
    TKwComboBox* cboOperate3;
    QLabel* lbHint1;
    QLabel* lbHint2;
    QLabel* lbHint3;

    // The rule's threshold kind (C_VALVE_TYPE), 0 when empty.
    int ValveKind = 0;
    // Loaded stopped by the master switch: an unchecked switch saves "z" again.
    bool KeepStopped = false;

    void FormCreate() override;
    void LoadFromValues(const QStringList& Values) override;
    void CollectValues() override;
    bool CheckRuleValues() override;
    void SaveRule(QString& Out) override;

    // The stored value of a typed threshold (kind 2: 10,000s, kind 3: percent) and its
    // operation; "null" for both when the edit is empty or below 0.
    static void FormatThreshold(int Kind, const TKwEdit* Edit, const TKwComboBox* Combo, QString& Value, QString& Operation);
    // Smaller is more severe; 1 forbids.
    static int OperationRank(int Code);
    // Entries "value|rank" in threshold order: values follow the direction, no threshold is
    // milder than the one before, nothing follows a forbidding one.
    static bool CheckThresholdOrder(const QStringList& Entries, int Direction, QString& Message);

private:
    bool ThresholdPresent(const TKwEdit* Edit) const;
};

class TfrmRiskNoValueBase : public TfrmRiskBase {
    Q_OBJECT
public:
    explicit TfrmRiskNoValueBase(QWidget* owner = nullptr);

    int ValveKind = 0;
    bool KeepStopped = false;

    void FormCreate() override;
    void FormShow() override;
    void LoadFromValues(const QStringList& Values) override;
    void CollectValues() override;
    void SaveRule(QString& Out) override;

    // A switch rule's share, for the forms that hold a threshold form's rows: the alarm
    // operation in the compare-direction combo, loaded and collected with the shared columns.
    static void SetupSwitch(TfrmRiskBase& Form);
    static void LoadSwitchValues(TfrmRiskBase& Form, const QStringList& Values, int& ValveKind, bool& KeepStopped);
    static void CollectSwitchValues(TfrmRiskBase& Form, bool KeepStopped);
};

}  // namespace risk
