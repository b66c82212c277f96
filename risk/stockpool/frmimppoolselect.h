#pragma once
// "股票池选择": the check list in which the import's user keeps the pools or worksheets to read.

#include "framework/ui/forms/kwforms.h"

#include <QStringList>

class QListWidget;
class QPushButton;

namespace risk {

class TfrmImpPoolSelect : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmImpPoolSelect(QWidget* parent = nullptr);

    // The names offered, every one checked.
    void SetItems(const QStringList& Names);
    QStringList CheckedItems() const;
    // The dialog over Names; false when cancelled, else the checked ones in Chosen.
    static bool Choose(QWidget* Parent, const QStringList& Names, QStringList& Chosen);

    QListWidget* lstPools;
    QPushButton* btnSelectAll;
    QPushButton* btnInvert;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOKClick();
};

}  // namespace risk
