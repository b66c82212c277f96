#pragma once
// "关联": the trading schemas that name the operator among their authorised operators, one of
// which the user ticks to link the instruction being entered to it.

#include "framework/ui/forms/kwforms.h"

class QTableView;
class TKwButton;
class TKwDataSet;

class TDataGridModel;

namespace bank {

class TConnSchema : public TKwForm {
    Q_OBJECT
public:
    TConnSchema(QWidget* Owner, const QString& CallerState);
    ~TConnSchema() override;

    QString CallerState;
    // In: the schema shown ticked; out: the one chosen (empty for none).
    QString SchemaNo;
    // A schema of type "1" is listed only with this matching class; empty lists all.
    QString MatchClass;

    QTableView* dbgdSchema;
    TKwDataSet* kwqrySchema;
    TDataGridModel* dsSchema;
    TKwButton *btnOk, *btnCancle, *KwBitBtn1;

    void LoadSchemas(const QString& OperatorNo);
    // The user's tick of a row: at most one stays ticked.
    void kwqrySchemacheck_flagChange(int Row, bool Ticked);
    void btnOkClick();
    bool TickEditable() const;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void setupUi();
    void ShowTicks();
    QString NoAt(int Row) const;
    int RowOf(const QString& No) const;
    QString ticked_;
};

}  // namespace bank
