#pragma once
// The entry and query dialogs of the exposure sets window: a set's layer and name, an amount
// of a set for a layer id, and the conditions of the set list (an earlier day among them).

#include "framework/ui/forms/kwforms.h"

#include <QDialog>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class TKwComboBox;
class TKwDateTimePicker;
class Tkwcheckcombo;

namespace risk {

class TfrmRiskOpenSetInput : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmRiskOpenSetInput(QWidget* parent = nullptr);

    QLineEdit* edtSerialId;
    TKwComboBox* cbbCLayer;  // "0|全体有效", "1|账户层"
    QLineEdit* edtName;
    QPushButton *btnOK, *btnCancel;
    bool IsNew = true;

    void PrepareNew();
    void PrepareEdit(const QString& SerialNo, const QString& Layer, const QString& Name);
    QString Layer() const;
    void btnOKClick();

private:
    void setupUi();
};

// A plain dialog, not a skinned form: Esc closes it.
class TfrmRiskOpenValueInput : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRiskOpenValueInput(QWidget* parent = nullptr);

    QLineEdit* edtSerialId;
    TKwComboBox* cbbLayerId;  // "0|全体有效", then the accounts
    QLineEdit* edtAssetValue;
    TKwDateTimePicker* dtpBusinessDate;
    QPushButton *btnOK, *btnCancel;
    bool IsNew = true;

    void Prepare(bool New, const QString& SerialNo, const QString& LayerId, const QString& Amount,
                 const QString& BusinessDate);
    QString LayerId() const;
    // The typed amount, 0 when empty.
    double Amount() const;
    // yyyymmdd when the date is ticked, else null.
    QVariant BusinessDate() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
};

class TfrmRiskOpenSetQry : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmRiskOpenSetQry(QWidget* parent = nullptr);

    TKwDateTimePicker* DtmPckDate;
    QLineEdit* edtSerialId;
    QLineEdit* edtOpenSetName;
    Tkwcheckcombo* cbbLayer;
    TKwDateTimePicker* DtmPckLastModifyDate;
    QLineEdit* edtModifyOper;
    QPushButton *btnOK, *btnCancel;
    bool History = false;

    // The set list's conditions (" and ..." parts on the set a and operator o) with their
    // bound values; cleans the number text in its edit and recomputes the history flag.
    QString BuildConditions(std::vector<std::pair<QString, QVariant>>& Binds);
    void btnOKClick();

private:
    void setupUi();
    bool DateAllowed(TKwDateTimePicker* Picker);
};

// The number list as the set query cleans it: blanks and commas to single commas.
QString CleanSerialList(const QString& Text);

}  // namespace risk
