/*
 * Lays a filled document out in a read-only text view and sends that same layout to a printer or,
 * as a PDF, to the fax library. ShowPrintView builds the dialog, whose constructor renders the
 * file at once, and then runs it modally. Both outputs print the view's own document, so paper and
 * fax carry what the screen shows. The dialog is accepted only after a print or a submitted fax,
 * and that becomes the true result of ShowPrintView; a cancelled or failed attempt leaves the
 * preview open for another try.
 */
#include "orders/posttrade/printview.h"

#include "fax/faxlink.h"
#include "framework/data/common/dynlib.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/worddocument.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QVBoxLayout>

namespace orders {

// The view must exist before RenderDocument is called, because its document is the one filled. If
// the file cannot be read, the exception leaves this constructor, the widgets made so far go with
// the QDialog base, and ShowPrintView catches it.
TfrmPrintView::TfrmPrintView(QWidget* Parent, const QString& File, bool PrintOn, bool FaxOn)
    : QDialog(Parent), FileName(File)
{
    setObjectName(QStringLiteral("frmPrintView"));
    resize(800, 600);
    auto* col = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    const auto button = [&](const char* Name, const char* Text) {
        auto* b = new QPushButton(QString::fromUtf8(Text), this);
        b->setObjectName(QLatin1String(Name));
        // Buttons in a QDialog are auto-default unless told otherwise; switched off here, Enter
        // does not start a print or a fax by accident.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    btnPrint = button("btnPrint", "打印");
    btnFax = button("btnFax", "发送传真");
    row->addStretch(1);
    btnClose = button("btnClose", "关闭");
    btnPrint->setVisible(PrintOn);
    btnFax->setVisible(FaxOn);
    col->addLayout(row);
    memoView = new QTextEdit(this);
    memoView->setObjectName(QStringLiteral("memoView"));
    memoView->setReadOnly(true);
    col->addWidget(memoView, 1);
    RenderDocument(FileName, *memoView->document());
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnFax, &QPushButton::clicked, this, [this] { btnFaxClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPrintView::RenderDocument(const QString& File, QTextDocument& Into)
{
    TWordDocument doc;
    doc.Open(File);
    Into.clear();
    QTextCursor c(&Into);
    // Stays true until something has been written. A cleared QTextDocument already holds one empty
    // block, so the first paragraph goes into it and later ones start a new block.
    bool first = true;
    for (const TWordBlock& b : doc.Blocks()) {
        if (!b.IsTable) {
            if (!first)
                c.insertBlock();
            c.insertText(b.Text);
            first = false;
            continue;
        }
        // Rows may differ in length, so the widest one sets the grid: rows of 2, 4 and 3 cells
        // give 4 columns, and the short rows leave their last cells empty.
        int columns = 0;
        for (const QStringList& r : b.Rows)
            columns = std::max(columns, int(r.size()));
        // Qt makes no table of zero rows or columns and returns null, which the cell loop below
        // would then use.
        if (b.Rows.isEmpty() || columns == 0)
            continue;
        QTextTableFormat format;
        format.setBorder(1);
        format.setCellPadding(3);
        format.setCellSpacing(0);
        QTextTable* table = c.insertTable(int(b.Rows.size()), columns, format);
        for (int r = 0; r < b.Rows.size(); ++r)
            for (int k = 0; k < b.Rows[r].size(); ++k)
                table->cellAt(r, k).firstCursorPosition().insertText(b.Rows[r][k]);
        // After insertTable the cursor stands in the first cell; without this move the next
        // paragraph would be written inside the table.
        c.movePosition(QTextCursor::End);
        first = false;
    }
}

void TfrmPrintView::btnPrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    memoView->document()->print(&printer);
    accept();
}

// Only the last extension is replaced: "a.b.docx" gives "a.b.pdf". The result is recomputed at
// each call from FileName, so the writer, the check and the send agree as long as FileName stays
// the same.
QString TfrmPrintView::PdfFileName() const
{
    const QFileInfo f(FileName);
    return f.absolutePath() + QLatin1Char('/') + f.completeBaseName() + QStringLiteral(".pdf");
}

void TfrmPrintView::btnFaxClick()
{
    QString number;
    if (AskFaxNumber) {
        number = AskFaxNumber(this);
    } else {
        QInputDialog ask(this);
        ask.setObjectName(QStringLiteral("dlgFaxNumber"));
        ask.setWindowTitle(QStringLiteral("发送传真"));
        ask.setLabelText(QStringLiteral("传真号码:"));
        if (ask.exec() == QDialog::Accepted)
            number = ask.textValue();
    }
    // A cancelled dialog leaves the number empty, so cancelling and entering only blanks end
    // alike, with no PDF written and the preview still open.
    number = number.trimmed();
    if (number.isEmpty())
        return;
    // The bridge sends files: the preview becomes a PDF beside the document.
    {
        // The inner block ends the writer's life, so the PDF is finished and closed before its
        // existence is checked and its path handed on.
        QPdfWriter pdf(PdfFileName());
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        memoView->document()->print(&pdf);
    }
    if (!QFileInfo::exists(PdfFileName())) {
        ShowMessageBox(QStringLiteral("无法生成传真文件:") + PdfFileName(), QStringLiteral("提示"));
        return;
    }
    QString why;
    void* lib = OpenSharedLibrary(QStringLiteral("faxlink.dll"), &why);
    // A library that did not load leaves all three pointers null, so the one check below covers
    // both a missing library and a missing export.
    auto create = lib ? FindExportAs<CreateFaxClientFunc>(lib, "CreateFaxClient") : nullptr;
    auto send = lib ? FindExportAs<SendFaxFunc>(lib, "SendFax") : nullptr;
    auto destroy = lib ? FindExportAs<DestroyFaxClientFunc>(lib, "DestroyFaxClient") : nullptr;
    if (!create || !send || !destroy) {
        WriteDebugLog(why);
        ShowMessageBox(QStringLiteral("无法加载传真组件faxlink.dll"), QStringLiteral("提示"));
        return;
    }
    QString op;
    GetOperatorNo(op);
    const QByteArray operatorNo = GbkEncode(op.trimmed());
    // Three outcomes: negative ends the attempt, zero means this call made the client and must end
    // it below, and a positive value leaves the client alone.
    const int created = create(operatorNo.constData());
    if (created < 0) {
        ShowMessageBox(QStringLiteral("传真客户端初始化失败"), QStringLiteral("提示"));
        return;
    }
    const QByteArray to = GbkEncode(number), path = GbkEncode(PdfFileName());
    // The result is kept rather than tested at once, so that a client made here is also ended when
    // sending failed. The byte arrays are named variables because their pointers must stay valid
    // during the call.
    const bool sent = send(to.constData(), path.constData(), operatorNo.constData());
    // A client made here is ended here, its journal saved; one the host keeps stays.
    if (created == 0)
        destroy();
    if (!sent) {
        ShowMessageBox(QStringLiteral("发送传真失败:") + number, QStringLiteral("提示"));
        return;
    }
    ShowMessageBox(QStringLiteral("传真已提交发送:") + number, QStringLiteral("提示"));
    accept();
}

bool ShowPrintView(const QString& FileName, const QString& Caption, bool PrintOn, bool FaxOn, QWidget* Parent)
{
    if (!QFileInfo::exists(FileName))
        return false;
    // The try covers the constructor as well, since the document is read there; a KwError becomes
    // a message box and a false result.
    try {
        TfrmPrintView form(Parent, FileName, PrintOn, FaxOn);
        form.setWindowTitle(Caption);
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
        return form.exec() == QDialog::Accepted;
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return false;
    }
}

}  // namespace orders
