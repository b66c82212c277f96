#pragma once
// "传真发送": the fax number (the operator's earlier numbers offered), the file, the operator and
// the fax server, remembered in config/faxno.ini and config/faxclient.ini; and the binding of
// the fax bridge's exports by name.

#include "framework/ui/forms/kwforms.h"

#include <QString>

#include <stdexcept>

class QComboBox;
class QPushButton;
class TKwEdit;

namespace orders {

// A binding of the fax bridge failed; the message is the operator's.
class EFaxException : public std::runtime_error {
public:
    explicit EFaxException(const QString& Message) : std::runtime_error(Message.toStdString()), message_(Message) { }
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// The export Name of libfaxlink.so in the program folder, loaded once and kept; raises
// EFaxException when the file, the load or the export fails.
void* GetFaxLinkExport(const char* Name);

class TfrmFaxSend : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmFaxSend(QWidget* Owner = nullptr);

    QComboBox* cbbFaxNo;
    TKwEdit *bcdtFaxFile, *bcdtOperatorNo, *bcdtFaxServerIP, *bcdtFaxServerPort;
    QPushButton *btnSelectFile, *btnOk, *btnCancel;

    QString PFaxNo() const;
    QString POperatorNo() const;
    QString PFaxFile() const;
    void SetOperatorNo(const QString& OperatorNo);
    void SetFaxFile(const QString& File);

    static QString FaxClientIni();  // config/faxclient.ini of the program folder
    static QString FaxNoIni();      // config/faxno.ini of the program folder

    // "确定": the three fields checked in order, then the number remembered and the server kept.
    void btnOkClick();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FormShow();
    QStringList numbers_;
    bool shown_ = false;
};

}  // namespace orders
