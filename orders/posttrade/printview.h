#pragma once
// The print preview "打印预览" of a filled document: its paragraphs and tables laid out as
// text, printed through the printer dialog or, with the fax flag, sent as a PDF through the
// fax bridge (libfaxlink.so).

#include <QDialog>
#include <QString>

#include <functional>

class QPushButton;
class QTextDocument;
class QTextEdit;

namespace orders {

class TfrmPrintView : public QDialog {
    Q_OBJECT
public:
    TfrmPrintView(QWidget* Parent, const QString& FileName, bool PrintOn, bool FaxOn);

    QString FileName;
    QTextEdit* memoView;
    QPushButton *btnPrint, *btnFax, *btnClose;

    // The document as the preview shows it; raises KwError when the file cannot be read.
    static void RenderDocument(const QString& FileName, QTextDocument& Into);
    void btnPrintClick();
    // Asks the fax number, writes the preview as FileName's PDF and hands it to the bridge.
    void btnFaxClick();
    // The PDF the fax sends: beside the document, same name.
    QString PdfFileName() const;
    // The fax number; tests answer it. Empty: not sent.
    std::function<QString(QWidget*)> AskFaxNumber;
};

// Shows the document maximised; true when it was printed or faxed, false when the file does not
// exist or the preview was closed.
bool ShowPrintView(const QString& FileName, const QString& Caption, bool PrintOn, bool FaxOn, QWidget* Parent = nullptr);

}  // namespace orders
