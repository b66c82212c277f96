#pragma once
// "证券导入": the basket's securities read from the first sheet of a workbook (.xls or
// .xlsx) into the opener's three lists, and the import mode remembered for the basket.

#include "framework/ui/forms/kwforms.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TStrOrderList;

namespace risk {
class TfrmWaitTipBox;
}

namespace orders {

class TfrmClassPoolimpEntrust : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmClassPoolimpEntrust(QWidget* owner = nullptr);

    QPlainTextEdit* mmoInfo;
    QRadioButton* rbAppend;
    QRadioButton* rbReplace;
    QLineEdit* edtFilePath;
    QPushButton* btnOpen;
    QPushButton* btnOK;
    QPushButton* btnClose;
    // Owned by the dialog: the gauge while the rows are read.
    risk::TfrmWaitTipBox* WaitBox;

    // The opener's lists, emptied by it: all lines, stock lines, the others.
    void SetLists(TStrOrderList* All, TStrOrderList* Stocks, TStrOrderList* Others);
    // "1" quantity mode, "2" amount mode, empty when nothing was added.
    QString Mode() const { return mode_; }

    void btnOpenClick();
    void btnOKClick();

private:
    void setupUi();
    bool Import(const QString& FileName);

    TStrOrderList* all_ = nullptr;
    TStrOrderList* stocks_ = nullptr;
    TStrOrderList* others_ = nullptr;
    QString mode_;
};

}  // namespace orders
