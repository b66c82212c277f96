/*
 * Declares the monitor window and the two input dialogs that serve it. The dialogs hand back what
 * was entered as strings through their getters, while the monitor keeps its current search in
 * filter_ and reaches the fax service through a FaxClientApi pointer it is given. The row actions
 * share private helpers: CurrentRow supplies three strings, and RowAction takes a callable with
 * three string inputs and one string output.
 */
#pragma once
// The fax monitor: the operator's sent faxes with their server status, refreshed every
// 15 seconds, with send, resend, revoke, delete and priority actions and a search dialog.

#include "fax/faxlink.h"
#include "framework/ui/forms/basedockform.h"

#include <QPointer>

#include <functional>
#include <memory>

class TKwComboBox;
class QDateEdit;
class QFileDialog;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimeEdit;
class QTimer;
class TKWQuery;
class TDataGridModel;

namespace faxlink {

class FaxClientApi;

// The send dialog: operator, fax number and file, all required.
class TfrmFaxSendBox : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmFaxSendBox(QWidget* parent = nullptr);

    QString PFaxNo() const;
    QString POperatorNo() const;
    QString PFaxFile() const;

    // These pointers have no initialisers, so they hold no usable value until construction has
    // assigned them.
    QLineEdit* edtOperatorNo;
    QLineEdit* edtFaxNo;
    QLineEdit* edtFaxFile;
    QPushButton* btnSelectFile;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    void btnOkClick();
    void btnSelectFileClick();

private:
    void setupUi();
    // Connecting reads the widget pointers, so setupUi has to have assigned them first.
    void connectSignals();
};

class TfrmFaxSearchBox : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmFaxSearchBox(QWidget* parent = nullptr);

    QString PFaxNo() const;
    QString POperatorNo() const;
    QString PFaxFile() const;
    // TFaxSearch carries the date and the times as text too, in forms such as 2001-01-01 and
    // 23:59:59.
    QString PSendDate() const;
    QString PBeginSendTime() const;
    QString PEndSendTime() const;
    QString PStatus() const;

    QLineEdit* edtOperator;
    QLineEdit* edtFaxNo;
    QLineEdit* edtDocName;
    QDateEdit* dtSendDate;
    QTimeEdit* dtBeginSendTime;
    QTimeEdit* dtEndSendTime;
    TKwComboBox* cbbStatus;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    void connectSignals();
};

class TfrmFaxClient : public TfrmBaseDock {
    Q_OBJECT
public:
    // The client is kept as a raw pointer, so it must outlive the form; the bridge's
    // DestroyFaxClient takes open monitors down along with the client.
    TfrmFaxClient(QWidget* owner, FaxClientApi* client);
    ~TfrmFaxClient() override;

    void RefreshList();

    QWidget* pnlTop;
    QPushButton* btnSearch;
    QPushButton* btnHighSearch;
    QPushButton* btnSendFax;
    QPushButton* btnRefresh;
    QPushButton* btnReSend;
    QPushButton* btnRevoke;
    QPushButton* btnDeleteTask;
    QPushButton* btnSendFirst;
    QWidget* pnlClient;
    QTableView* dbgrdhFaxInfo;
    TKWQuery* kwqryFaxInfo;
    QTimer* tmrRefreshFaxStatus;

    const TFaxSearch& Filter() const { return filter_; }
    TfrmFaxSearchBox* SearchBox() const { return searchBox_; }
    // The revocation document; tests answer for the file dialog.
    std::function<QString()> ChooseRevokeFile;

    void btnHighSearchClick();
    void btnSendFaxClick();
    void btnReSendClick();
    void btnRevokeClick();
    void btnDeleteTaskClick();
    void btnSendFirstClick();
    void dbgrdhFaxInfoDblClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setupUi();
    void connectSignals();
    void FormCreate();
    bool CurrentRow(QString* operatorNo, QString* faxNumber, QString* path);
    // Caption, success text and failure prefix are arguments, so row actions can differ in these
    // and in the callable alone.
    void RowAction(const QString& caption,
                   const std::function<bool(const QString&, const QString&, const QString&, QString*)>& run,
                   const QString& success, const QString& failurePrefix);

    FaxClientApi* client_;
    TFaxSearch filter_;
    // Starts null, and SearchBox() hands it out unchecked.
    TfrmFaxSearchBox* searchBox_ = nullptr;
    TDataGridModel* model_ = nullptr;
};

}  // namespace faxlink
