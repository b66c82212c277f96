#pragma once
// "银行间询价结果": the dealer's inquiry list (mode "1", the desk's page "询价结果") and the
// checker's (mode "2", "询价复核"): the inquiry versions dispensed to the dealer, for the current
// one its results, check records and the mortgage bonds of the inquiry, the result and the
// check record.

#include "bank/frame/mgntframeex.h"
#include "bank/frame/mgnttemplateex.h"
#include "bank/inquiry/inquirerules.h"

#include <QColor>
#include <QHash>

#include <optional>

class QAction;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class TGridFooter;
class TGridPrinter;
class TKwCheckBox;

class TDataGridModel;

namespace bank {

class TfmBankInquireResult : public TfmBaseMgntTemplateFrameEx {
    Q_OBJECT
public:
    explicit TfmBankInquireResult(QWidget* Parent = nullptr);
    ~TfmBankInquireResult() override;

    TPanel* pnlShow;
    TKwCheckBox *chkShowComplete, *chkShowModify, *chkShowCancel, *chkShowRefused;
    QPlainTextEdit* menLine;
    QSplitter* sptDetail;
    TPageControl* pgcDetail;
    TTabSheet *tsInquireResultDetail, *tsInquireResultCheck;
    QTableView *grdDetail, *dbgrInquireCheck;
    // The results' footer: the sum of the amount column of a bond inquiry.
    TGridFooter* grdDetailFooter;
    TPanel *pnlchkBoxes, *pnlCheck;
    TKwCheckBox *chkShowPass, *chkShowRefuse;
    TToolButton *btnComplete, *btnOpenCheck;
    QSplitter* sptRepoBond;
    TPanel* pnlResultRepoBond;
    TPageControl* pgResultRepoBond;
    TTabSheet *tabInquireRepoBond, *tabResultRepoBond, *tsCheckRepoBond;
    QTableView *dbgdInquireRepoBond, *dbgridResultRepoBond, *dbgrCheckRepoBond;
    TKWQuery *qryDetail, *qryInquireCheck, *kwqryInquireRepoBond, *kwqryResultRepoBond, *qryCheckRepoBond;
    TDataGridModel *dsInfo, *dsDetail, *dsInquireCheck, *dsInquireRepoBond, *dsResultRepoBond, *dsCheckRepoBond;
    QAction* actRefresh;

    // Frame state.
    QString Mode = QStringLiteral("1");
    QString CheckClasses, MenuRights, AmountStyle;
    bool CheckOwn = false, CheckRequired = false;
    bool Exporting = false, InScroll = false, Filling = false;
    bool InvestTypeShown = false, MortgagesShown = false;
    int BusinessDate = 0;
    QString ListSql, DefaultClause, QueryCondition;  // condition "#" mixed codes
    QString RepoDays;                                // typed in this frame's query dialog
    TBoundCondition Extra;
    QString LastListStatement;
    QTableView* FocusedGrid = nullptr;
    // The detail sheet's named values; Filling while they change.
    TkwPackage DetailValueSet;

    void FreeDetailPackage() { DetailValueSet.Clear(); }

    void SetMode(const QString& AMode);
    void QueryData() override;
    void RefreshList();
    void ApplyStatusFilter();
    // The status filter's condition without querying.
    void BuildExtraCondition();
    void RefreshCheckList();
    void UpdateButtons();
    void ApplyLockColumnSetting();
    void LoadInquiryMortgageBonds(const QString& InquireId, const QString& ModifyIndex);
    void LoadResultMortgageBonds(const QString& ResultId);
    void LoadCheckMortgageBonds(const QString& ResultId, const QString& ModifyId);
    void btnQueryClick();
    void queryInfoAfterScroll();
    void qryDetailAfterScroll();
    void dsDetailDataChange();
    void qryInquireCheckAfterScroll();
    void pgcDetailChange();
    // The statement settings of the operator and the day.
    TInquireListSettings Settings() const;
    // The current instruction's field, empty without one.
    QString Current(const QString& Field) const;
    QColor ListColour(int Row) const;
    // The footer's text under a result column.
    QString ResultFooterText(int Column) const;
    // The operations on the rows: the entry form for add, modify and check, delete, complete
    // and lock.
    QString EntryClass() const;
    QString InquiryKeyText() const;
    void btnAddClick();
    void btnModifyClick();
    void dbgrInquireCheckDblClick();
    void btnDeleteClick();
    void btnCompleteClick();
    void queryInfoC_LOCK_FLAGChange(const QString& Value);
    bool IsInquiryCompleted(const QString& InquireId, const QString& ModifyIndex) const;
    // The lock column as tick boxes of the dealer's list; a tick locks or unlocks the version.
    void BindLockColumn();
    // "导出": the focused grid, or with the results focused and "批量导出所有询价结果" chosen
    // (ExportMode "2") the results of every listed inquiry.
    TToolButton* btnFixPrint = nullptr;
    QMenu* pmExport = nullptr;
    QString ExportMode = QStringLiteral("1");
    void SetupExport();
    void btnFixPrintClick();
    void ExportAllResults();
    // The batch statement over the listed (l_date, l_inquire_id) pairs bound as :dN, :iN.
    static QString ExportAllSql(int Pairs);
    // "打印": the preview of the focused grid; one selected row or none prints all rows.
    TToolButton* btnPrint = nullptr;
    TGridPrinter* prntdbgrdh = nullptr;
    void btnPrintClick();

protected:
    void SetupFrame(const QString& Param) override;

private:
    void setupUi();
    void OpenList(const QString& Sql);
    void TitleGrids();
    bool followList_ = false;
    int directionCol_ = -1, unitCol_ = -1;
    // The list's shown texts by field, then by value and the row's direction's bytes (and unit).
    // A field is found by the address of its name's text, which the kept copy holds on to.
    struct TFieldTexts {
        QString field;
        QHash<std::pair<QString, QByteArray>, std::optional<QString>> texts;
    };
    QHash<const QChar*, TFieldTexts> listTexts_;
};

class TBankInquireResult : public TfrmBaseMgntTemplateEx {
    Q_OBJECT
public:
    TBankInquireResult(QWidget* Owner, const QString& Mode);
    ~TBankInquireResult() override;
    const QString FMode;
    TfmBankInquireResult* fmInquireResult;
    QMenu* pmShowInquireDetail;
    QAction* mnuShowInquireDetail;

    // Fills DetailValueSet for the current instruction and shows the sheet.
    void mnuShowInquireDetailClick();
    // The text of a sheet cell's macro: the item of that name while the values stand.
    QString ParseCellMacro(const QString& MacroKind, const QString& Item) const;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void FormCreate();
};

// The detail sheet of the window's filled values, modal: bond (kind "1") or repo and lending.
void ShowInquireDetailSheet(QWidget* Owner, const QString& Kind, const TBankInquireResult& Window);

}  // namespace bank
