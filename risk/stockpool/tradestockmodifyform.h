#pragma once
// "证券修改": the new memo of the desk's selected members (and, for the dimension hosts, a
// weight).

#include "framework/ui/forms/kwforms.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace risk {

class TTradeStockModifyForm : public TKwForm {
    Q_OBJECT
public:
    explicit TTradeStockModifyForm(QWidget* parent = nullptr);

    // Starts from Memo; the weight box only when ShowWeight.
    void Prepare(const QString& Memo, const QString& Weight, bool ShowWeight);
    // The trimmed memo, at most 200 characters.
    QString GetMemo() const;

    QLineEdit* edtMemo;
    QLabel* lblNote;
    QLabel* lblWeight;
    QLineEdit* edtWeight;
    QLabel* lblPercent;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

}  // namespace risk
