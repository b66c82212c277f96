#pragma once
// The record dialog of the extended maintenance lists: add a record, modify an official one or
// a pending request, approve or refuse a request. A descendant lays its controls out on pnlCtl,
// each naming in its help keyword "field|key flag|column" the list field it shows; the dialog
// loads the record into them, builds the operation's statements from the table definitions
// and the values, keeps the four-eyes rules and writes the operation as one block.

#include "bank/frame/parser.h"
#include "bank/frame/templatepublicex.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/kwforms.h"

#include <QMap>
#include <QString>

#include <vector>

class QLabel;
class TKwBitBtn;
class TKwButton;
class TKwDataSet;

namespace bank {

struct TMgntOptSqls {
    QString DirectInsert, CheckInsertAdd, DirectUpdate, CheckInsertModify, DirectDeleteOrLogout, CountExisting, CountPending;
};

struct TKeyword {
    QString TableName, FieldName, Value;
};
using TKeywords = std::vector<TKeyword>;

class TfrmBaseMgntOptTemplateEx : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmBaseMgntOptTemplateEx(QWidget* Parent = nullptr);

    TPanel* pnlTopInfo;
    QLabel* lblTitle;
    QLabel* lblTitleDetail;
    TPanel* pnlClient;
    TPanel* pnlCtl;
    TPanel* pnlBottom;
    TKwBitBtn* btnOk;
    TKwBitBtn* btnCheck;
    TKwButton* btnCancel;

    // Set by the edit dialog function before the dialog shows.
    TEditDlgParams FParams;
    TSQLParams FTableParams;
    TMgntLogs FLogs;
    bool FCheckEnabled = false, FAllowSelfCheck = false, FReentryCheck = false;
    // In: "0"/"1" (modify: a pending deletion or logout is overwritten), the extra statement of
    // a deletion or logout, or the list statement (check); out: the key text of the record.
    QString FKeyText;
    // Labels of the list fields by upper-cased alias, for messages and the operation log.
    QMap<QString, QString> FFieldLabels;

    // Working state of FormShow.
    int FMode = 0;
    QString FCaption;
    TKwDataSet* FDataSet = nullptr;
    QString FCancelSql;
    bool FContinuousAdd = false;
    QString FContext, FExtraColumns, FMenuNo, FCheckTableName, FInputNo;
    TKeywords FOriginalKeys;
    QString FValuesAtShow, FValuesAtSubmit;
    bool FNotToday = false;
    bool FEnforceMaxCount = false;
    TMgntOptSqls FOptSqls;

    void FormShow();
    // Sender is btnOk (add, modify; refuse in check mode) or btnCheck (approve).
    void btnOkClick(QObject* Sender);
    // Mode 1 load, 2 compare (0 at the first difference), 3 display only, 4 clear; the count of
    // controls handled.
    int ProcessCtrlValues(TKwDataSet* DataSet, QWidget* Container, int Mode);
    // Raises, before any statement runs, on a value a number column cannot take.
    void BuildOperationSqls();

    virtual void AfterLoadRecord() { }
    virtual void BeforeSubmit() { }
    virtual void InitEditControls() { }
    virtual void GetExtraInsertSql(QString& Sql) { Sql.clear(); }
    virtual void GetExtraUpdateSql(QString& Sql) { Sql.clear(); }
    virtual void CollectPanelValues(QString& Text);
    virtual int ValidateInput() { return 1; }
    virtual void PrepareAdd() { }
    virtual void PrepareModify() { }
    virtual void PrepareCheck() { }
    virtual void PrepareNextAdd() { }
    virtual int GetCurrentCount() { return 0; }
    virtual bool IsDateField(const QString& Text) { return Text.trimmed().toUpper() == u"L_DATE"; }
    virtual bool IncludeInUpdate(const QString& Column, QString& Value) { return true; }
    virtual bool IsManagedControl(const QString& HelpKeyword) { return true; }

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void setupUi();
    bool IsKeyControl(const QWidget* Control) const;
    bool IsKeyAlias(const QString& Alias) const;
    QString Label(const QString& Alias) const;
    QString Original(const QString& Table, const QString& Field) const;
    QString OriginalKeyCondition(const TSQLParam& Table) const;
    QString ValueAsSql(const TSQLField& Field, const QString& Value) const;
    QString AllValues() const;
    QString RowField(const QString& Alias) const;
    void LoadControls(TKwDataSet* DataSet, int Mode);
    bool KeysChanged() const;
    qint64 Count(const QString& Sql) const;
    bool RunOperation();
    bool SubmitAdd();
    bool SubmitModify();
    bool SubmitCheck(bool Approve);
    bool pressedRefuse_ = false;
    bool shown_ = false;
};

// Copies the frame's arguments into Dialog and shows it; 1 when the operation was done, with
// the record's key text and the dialog's logs handed back.
int ShowMgntEditDialog(TfrmBaseMgntOptTemplateEx* Dialog, QString& KeyText, const TEditDlgParams& Params,
                       const TSQLParams& Tables, const TCheckOptions& Options, TMgntLogs& Logs);

}  // namespace bank
