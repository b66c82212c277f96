/*
 * A dialog that refits its table's columns at each resize; the widget pointers are filled by
 * setupUi, which the constructor runs.
 */
#pragma once
// TfrmHotKey: the desk's shortcut keys.

#include "framework/ui/forms/kwforms.h"

class QPushButton;
class QTableWidget;
class QTabWidget;

class TfrmHotKey : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmHotKey(QWidget* parent = nullptr);

    QTabWidget* pcHotKey;
    QTableWidget* grdHotKey;
    QPushButton* btnClose;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUi();
    void FitColumns();
};
