#pragma once
// The print view of a filled document ("打印预览"): the document shown for editing or as
// pages, a printer and a zoom chosen, printed, saved, saved under another name and faxed
// through "传真发送" and the fax bridge.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/wordlayout.h"

#include <QString>

class QAction;
class QComboBox;
class QPrintPreviewWidget;
class QPagedPaintDevice;
class QPrinter;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTextDocument;
class QTextEdit;
class TPanel;

namespace orders {

class TfrmPrintView : public TKwForm {
    Q_OBJECT
public:
    TfrmPrintView(QWidget* Owner, const QString& Caption, const QString& FileName);
    ~TfrmPrintView() override;

    QString FileName, Caption;
    bool Printed = false;
    // Page preview (true) or editing.
    bool Preview = false;

    TPanel *pnlTool, *pnlView, *pnlLeft, *pnlRight;
    QScrollArea* sbView;
    // The document: editing in memoView, pages in pvPages.
    QStackedWidget* oleCtMain;
    QTextEdit* memoView;
    QPrintPreviewWidget* pvPages;
    QComboBox *cbbPrinters, *cbbSize;
    QPushButton *btnPrint, *btnViewEdit, *btnSaveAs, *btnSendFax, *btnSave;
    QAction* actSave;

    // Hooks around printing.
    virtual void BeforePrint() { }
    virtual void AfterPrint() { }
    // The form takes the screen, the side panels 10 px, the document the rest.
    void FitToScreen();

    // The view's zoom in percent.
    int ZoomPercentage() const { return zoom_; }
    QString CurrentPrinter() const { return printer_; }
    // "另存为": the default extension and the filter, "ext|*.ext".
    QString SaveAsExtension() const;
    QString SaveAsFilter() const;
    // The PDF the fax sends: beside the document, same name.
    QString PdfFileName() const;

    // The document as the view shows it, and its page; raises KwError when the file cannot be
    // read.
    static TWordPageSetup RenderDocument(const QString& FileName, QTextDocument& Into);
    // The page the document prints on: its section's size and margins.
    const TWordPageSetup& PageSetup() const { return page_; }

    void cbbPrintersChange();
    void cbbSizeChange();
    void btnPrintClick();
    void btnViewEditClick();
    void btnSaveAsClick();
    void btnSaveClick();
    void btnSendFaxClick();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FormShow();
    void ApplyZoom();
    // What is printed, previewed and faxed: the document at its own size.
    void PrintOn(QPagedPaintDevice* Device) const;
    // The document, with the view's edits when it was edited, written as File.
    void SaveTo(const QString& File);
    int zoom_ = 100;
    // The zoom the shown document's sizes are at.
    int shownZoom_ = 100;
    TWordPageSetup page_;
    QString printer_;
    bool shown_ = false;
};

// Shows the document in the print view, modal: false without the file; FullScreen fits it to
// the screen, "发送传真" only WithFax. Returns whether it was printed.
bool ShowPrintView(const QString& FileName, const QString& Caption, bool FullScreen, bool WithFax,
                   QWidget* Parent = nullptr);

}  // namespace orders
