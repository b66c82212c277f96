/*
 * Shows a word-processor file in an editable view, from which it can be previewed, printed, saved
 * or faxed. The constructor lays the file out into the text of memoView, and edits stay there
 * until SaveTo opens the file again and puts the changed blocks into it. Preview, printer and fax
 * PDF share PrintOn, which works on a copy of the text brought back to full size. The zoom really
 * rescales the shown document, so shownZoom_ must always tell the scale the text has now.
 * ShowPrintView runs the form modally and reports whether something was printed.
 */
#include "framework/ui/forms/printview.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwprinter.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/worddocument.h"
#include "framework/ui/forms/faxsend.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace orders {

namespace {

extern "C" {
// GetFaxLinkExport results are cast to these types unchecked, so arguments, widths and linkage
// must match the exports exactly.
typedef int32_t (*CreateFaxClientExport)(const char* operatorNo);
typedef bool (*SendFaxExport)(const char* faxNumber, const char* file, const char* operatorNo);
typedef int32_t (*DestroyFaxClientExport)();
}

// The view's text as paragraphs and tables, the way the document holds them.
QList<TWordBlock> BlocksOf(const QTextDocument& Doc)
{
    QList<TWordBlock> out;
    QTextFrame* root = Doc.rootFrame();
    // The root frame yields its child frames and its own paragraphs in reading order, which keeps
    // tables at their place between the texts.
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            auto* table = qobject_cast<QTextTable*>(frame);
            if (!table)
                continue;
            TWordBlock b;
            b.IsTable = true;
            for (int r = 0; r < table->rows(); ++r) {
                QStringList row;
                for (int c = 0; c < table->columns(); ++c) {
                    // A cell may hold several paragraphs, so the selection runs from its first to
                    // its last position; selectedText joins them with paragraph separators, turned
                    // into line feeds here. A merged cell answers for each grid place it covers,
                    // so its text is repeated and the rows keep equal length.
                    QTextCursor from = table->cellAt(r, c).firstCursorPosition();
                    from.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    row << from.selectedText()
                               .replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                               .remove(QChar::ObjectReplacementCharacter);
                }
                b.Rows << row;
            }
            out << b;
        } else if (it.currentBlock().isValid()) {
            // A marked block counts as a paragraph only once something has been typed into it.
            if (it.currentBlock().blockFormat().boolProperty(kWordPlaceholderBlock) && it.currentBlock().text().isEmpty())
                continue;
            TWordBlock b;
            // a picture stays the document's own: only the text goes back
            b.Text = it.currentBlock()
                         .text()
                         .replace(QChar::LineSeparator, QLatin1Char('\n'))
                         .remove(QChar::ObjectReplacementCharacter);
            out << b;
        }
    }
    return out;
}

// Every size the document shows scaled By: letters, pictures, indents and spacing, fixed line
// heights, table columns and cell paddings. The view's zoom, and its undoing for the printer.
void ScaleDocument(QTextDocument& Doc, double By)
{
    if (By == 1)
        return;
    const auto font = [By](QTextCharFormat& F) {
        // A size of 0 means that the format sets none and the default font applies; that font is
        // scaled at the end.
        if (F.fontPointSize() > 0)
            F.setFontPointSize(F.fontPointSize() * By);
        if (F.isImageFormat()) {
            QTextImageFormat image = F.toImageFormat();
            image.setWidth(image.width() * By);
            image.setHeight(image.height() * By);
            // toImageFormat returns a copy, so the new size has to be assigned back.
            F = image;
        }
    };
    // With undo on, undoing could take back the scaling while shownZoom_ still claims it.
    // Switching it off also empties the undo stack, so editing steps made before a change of zoom
    // can no longer be undone.
    const bool undo = Doc.isUndoRedoEnabled();
    Doc.setUndoRedoEnabled(false);
    QTextCursor edit(&Doc);
    edit.beginEditBlock();
    struct Piece {
        int From, Length;
        QTextCharFormat Format;
    };
    // Formats are gathered first and set afterwards, because setting one can split or join the
    // fragments being iterated. The positions stay right, since only formats change and no
    // character moves.
    QList<Piece> pieces;
    for (QTextBlock b = Doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat bf = b.blockFormat();
        bf.setTopMargin(bf.topMargin() * By);
        bf.setBottomMargin(bf.bottomMargin() * By);
        bf.setLeftMargin(bf.leftMargin() * By);
        bf.setRightMargin(bf.rightMargin() * By);
        bf.setTextIndent(bf.textIndent() * By);
        // Fixed and minimum heights are lengths; a proportional height is a percentage that
        // already follows the font, so scaling 150 percent as well would count the zoom twice.
        if (bf.lineHeightType() == QTextBlockFormat::FixedHeight || bf.lineHeightType() == QTextBlockFormat::MinimumHeight)
            bf.setLineHeight(bf.lineHeight() * By, bf.lineHeightType());
        // The paragraph's own character format gives an empty paragraph its height and has no
        // fragment that would carry it.
        QTextCharFormat mark = b.charFormat();
        font(mark);
        QTextCursor at(b);
        at.setBlockFormat(bf);
        at.setBlockCharFormat(mark);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            QTextCharFormat cf = f.charFormat();
            font(cf);
            pieces.push_back({f.position(), f.length(), cf});
        }
    }
    for (const Piece& p : pieces) {
        QTextCursor at(&Doc);
        at.setPosition(p.From);
        at.setPosition(p.From + p.Length, QTextCursor::KeepAnchor);
        at.setCharFormat(p.Format);
    }
    // A std::function, so that the lambda can call itself: tables nested in cells or in other
    // frames are reached as child frames.
    const std::function<void(QTextFrame*)> frames = [&](QTextFrame* Frame) {
        for (QTextFrame* child : Frame->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                QTextTableFormat tf = table->format();
                QList<QTextLength> widths = tf.columnWidthConstraints();
                // Percentage and variable columns follow the table's width by themselves.
                for (QTextLength& w : widths)
                    if (w.type() == QTextLength::FixedLength)
                        w = QTextLength(QTextLength::FixedLength, w.rawValue() * By);
                tf.setColumnWidthConstraints(widths);
                table->setFormat(tf);
                for (int r = 0; r < table->rows(); ++r)
                    for (int c = 0; c < table->columns(); ++c) {
                        QTextTableCell cell = table->cellAt(r, c);
                        // A merged cell is returned for each place it covers. Without this test a
                        // cell across two columns would have a padding of 8 halved twice, to 2
                        // instead of 4.
                        if (cell.row() != r || cell.column() != c)
                            continue;
                        QTextTableCellFormat cf = cell.format().toTableCellFormat();
                        cf.setLeftPadding(cf.leftPadding() * By);
                        cf.setRightPadding(cf.rightPadding() * By);
                        cell.setFormat(cf);
                    }
            }
            frames(child);
        }
    };
    frames(Doc.rootFrame());
    QFont base = Doc.defaultFont();
    // A font set in pixels reports a point size of -1, which must not be scaled.
    if (base.pointSizeF() > 0)
        base.setPointSizeF(base.pointSizeF() * By);
    Doc.setDefaultFont(base);
    edit.endEditBlock();
    Doc.setUndoRedoEnabled(undo);
}

}  // namespace

// Builds the tool bar and the two stacked views, then loads the file. A KwError raised while
// loading leaves the constructor and becomes a message in ShowPrintView. Printer list, zoom and
// starting view are left to FormShow.
TfrmPrintView::TfrmPrintView(QWidget* Owner, const QString& ViewCaption, const QString& File)
    : TKwForm(Owner), FileName(File), Caption(ViewCaption)
{
    setObjectName(QStringLiteral("frmPrintView"));
    SetCaption(ViewCaption);
    auto* col = new QVBoxLayout(Client());
    col->setContentsMargins(0, 0, 0, 0);
    pnlTool = new TPanel(Client());
    pnlTool->setObjectName(QStringLiteral("pnlTool"));
    auto* tools = new QHBoxLayout(pnlTool);
    const auto button = [this, tools](const char* Name, const char* Text) {
        auto* b = new QPushButton(QString::fromUtf8(Text), pnlTool);
        b->setObjectName(QLatin1String(Name));
        b->setAutoDefault(false);
        tools->addWidget(b);
        return b;
    };
    tools->addWidget(new QLabel(QStringLiteral("打印机:"), pnlTool));
    cbbPrinters = new QComboBox(pnlTool);
    cbbPrinters->setObjectName(QStringLiteral("cbbPrinters"));
    cbbPrinters->setMinimumWidth(150);
    // a long printer name widens the box where the bar has room, never its least
    cbbPrinters->setMinimumContentsLength(16);
    tools->addWidget(cbbPrinters);
    tools->addWidget(new QLabel(QStringLiteral("放大率:"), pnlTool));
    cbbSize = new QComboBox(pnlTool);
    cbbSize->setObjectName(QStringLiteral("cbbSize"));
    cbbSize->addItems({QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("65%"), QStringLiteral("70%"),
                       QStringLiteral("75%"), QStringLiteral("80%"), QStringLiteral("100%")});
    tools->addWidget(cbbSize);
    btnPrint = button("btnPrint", "打印");
    btnViewEdit = button("btnViewEdit", "编辑");
    btnSaveAs = button("btnSaveAs", "另存为");
    btnSendFax = button("btnSendFax", "发送传真");
    btnSave = button("btnSave", "保存");
    tools->addStretch(1);
    col->addWidget(pnlTool);

    pnlView = new TPanel(Client());
    pnlView->setObjectName(QStringLiteral("pnlView"));
    auto* viewLayout = new QVBoxLayout(pnlView);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    sbView = new QScrollArea(pnlView);
    sbView->setObjectName(QStringLiteral("sbView"));
    sbView->setWidgetResizable(true);
    viewLayout->addWidget(sbView);
    auto* inner = new QWidget(sbView);
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    pnlLeft = new TPanel(inner);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlLeft->setFixedWidth(60);
    pnlRight = new TPanel(inner);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    pnlRight->setFixedWidth(60);
    oleCtMain = new QStackedWidget(inner);
    oleCtMain->setObjectName(QStringLiteral("oleCtMain"));
    oleCtMain->setMinimumSize(600, 400);
    oleCtMain->setMaximumWidth(900);
    memoView = new QTextEdit(oleCtMain);
    memoView->setObjectName(QStringLiteral("memoView"));
    oleCtMain->addWidget(memoView);
    pvPages = new QPrintPreviewWidget(oleCtMain);
    pvPages->setObjectName(QStringLiteral("pvPages"));
    oleCtMain->addWidget(pvPages);
    row->addWidget(pnlLeft);
    row->addWidget(oleCtMain, 1);
    row->addWidget(pnlRight);
    sbView->setWidget(inner);
    col->addWidget(pnlView, 1);

    actSave = new QAction(this);
    actSave->setObjectName(QStringLiteral("actSave"));
    actSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actSave->setShortcutContext(Qt::WindowShortcut);
    addAction(actSave);
    resize(900, 650);

    // Embedded from the file, not linked: what is shown is a copy until it is saved. Its lines
    // break where the page breaks them.
    page_ = RenderDocument(FileName, *memoView->document());
    // Filling the document counts as a change. SaveTo writes text back only when this mark is set,
    // so it has to start cleared.
    memoView->document()->setModified(false);
    memoView->setLineWrapMode(QTextEdit::FixedPixelWidth);
    memoView->setLineWrapColumnOrWidth(int(page_.TextWidth()));

    // activated fires for the user's choices only. Code that sets a box itself, as FormShow does,
    // must therefore call the handler or ApplyZoom on its own.
    connect(cbbPrinters, &QComboBox::activated, this, [this] { cbbPrintersChange(); });
    connect(cbbSize, &QComboBox::activated, this, [this] { cbbSizeChange(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnViewEdit, &QPushButton::clicked, this, [this] { btnViewEditClick(); });
    connect(btnSaveAs, &QPushButton::clicked, this, [this] { btnSaveAsClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnSendFax, &QPushButton::clicked, this, [this] { btnSendFaxClick(); });
    // Ctrl+S goes through the button's click, so a disabled button blocks the shortcut as well.
    connect(actSave, &QAction::triggered, btnSave, &QPushButton::click);
    connect(pvPages, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* P) { PrintOn(P); });
}

TfrmPrintView::~TfrmPrintView() = default;

// The opened document lives only for this call; what remains is the laid-out text and the page
// setup. SaveTo therefore opens the file anew.
TWordPageSetup TfrmPrintView::RenderDocument(const QString& File, QTextDocument& Into)
{
    TWordDocument doc;
    doc.Open(File);
    return LayOutWordDocument(doc, Into);
}

// Lifts the width limits set in the constructor: QWIDGETSIZE_MAX is Qt's value for no maximum, and
// a minimum of 0 lets the view shrink freely.
void TfrmPrintView::FitToScreen()
{
    if (const QScreen* screen = QApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    pnlLeft->setFixedWidth(10);
    pnlRight->setFixedWidth(10);
    oleCtMain->setMinimumSize(0, 0);
    oleCtMain->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TfrmPrintView::showEvent(QShowEvent* Event)
{
    // A widget can get several show events in its life. A second FormShow would throw away the
    // chosen printer and zoom and leave the preview.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    TKwForm::showEvent(Event);
}

void TfrmPrintView::FormShow()
{
    SetCaption(Caption);
    Preview = false;
    // The button names the view a click leads to, not the one being shown.
    btnViewEdit->setText(QStringLiteral("预览"));
    oleCtMain->setCurrentWidget(memoView);
    memoView->setFocus();
    zoom_ = 100;
    cbbSize->setCurrentText(QStringLiteral("100%"));
    ApplyZoom();
    const QStringList printers = StationPrinters();
    cbbPrinters->clear();
    if (printers.isEmpty())
        return;
    // The box shows the caption but carries the printer's name as item data, which is what
    // selecting and printing read.
    for (const QString& name : printers)
        cbbPrinters->addItem(StationPrinterCaption(name), name);
    const QString current = QPrinterInfo::defaultPrinterName();
    const int at = printers.indexOf(current);
    // A default printer that is not in the station's list gives -1, and the first entry is taken.
    cbbPrinters->setCurrentIndex(at >= 0 ? at : 0);
    cbbPrintersChange();
}

void TfrmPrintView::cbbPrintersChange()
{
    if (cbbPrinters->count() == 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    printer_ = cbbPrinters->currentData().toString();
    QApplication::restoreOverrideCursor();
}

void TfrmPrintView::cbbSizeChange()
{
    const QString text = cbbSize->currentText();
    // "65%" is cut before the percent sign and gives 65. Text that is no number gives 0, and the
    // former zoom stays.
    const int percent = text.left(text.indexOf(QLatin1Char('%'))).trimmed().toInt();
    if (percent > 0)
        zoom_ = percent;
    ApplyZoom();
}

void TfrmPrintView::ApplyZoom()
{
    // The shown document scales as a whole; the printer gets it at its own size.
    QTextDocument* doc = memoView->document();
    // Scaling sets the modified mark. Without restoring it, a mere zoom would make SaveTo write
    // the blocks back.
    const bool modified = doc->isModified();
    // The text already has the scale shownZoom_, so only the ratio is applied: from 50 to 75
    // percent it grows by 1.5. A repeated call with the same zoom gives 1 and changes nothing.
    ScaleDocument(*doc, double(zoom_) / shownZoom_);
    shownZoom_ = zoom_;
    doc->setModified(modified);
    // Always computed from the unscaled page width, so rounding does not add up and lines break at
    // the same words at about any zoom.
    memoView->setLineWrapColumnOrWidth(int(page_.TextWidth() * zoom_ / 100.0));
    if (Preview)
        pvPages->setZoomFactor(zoom_ / 100.0);
}

// Takes any paged device, which lets the preview's printer, a real printer and the PDF writer
// receive the same pages. Unsaved edits are included, as the source is the view's text and not the
// file.
void TfrmPrintView::PrintOn(QPagedPaintDevice* Device) const
{
    const std::unique_ptr<QTextDocument> copy(memoView->document()->clone());
    // Undoes the zoom on the copy: text shown at 50 percent is scaled by 2.
    ScaleDocument(*copy, 100.0 / shownZoom_);
    // The section's paper and margins; the text laid in what they leave, page by page.
    const QPageLayout layout = page_.Layout();
    Device->setPageLayout(layout);
    // The device's layout already keeps the page margins; the document's own margin would come on
    // top.
    copy->setDocumentMargin(0);
    // Points are 72 to the inch and the document's units 96, so a width of 450 points becomes 600.
    // With a page size set, print() keeps these pages instead of paginating with margins of its
    // own.
    copy->setPageSize(layout.paintRect(QPageLayout::Point).size() * (96.0 / 72.0));
    copy->print(Device);
}

void TfrmPrintView::btnPrintClick()
{
    // AfterPrint must follow on each path, so a KwError is caught in between and the case without
    // a printer does not return early.
    BeforePrint();
    try {
        const QString chosen = cbbPrinters->currentData().toString();
        if (chosen.isEmpty()) {
            ShowMessageBox(QStringLiteral("请选择打印机."), QStringLiteral("提示"));
        } else {
            QPrinter printer(QPrinter::HighResolution);
            SelectStationPrinter(printer, printer_.isEmpty() ? chosen : printer_);
            if (!printer.isValid())
                throw KwError(QStringLiteral("打印机") + cbbPrinters->currentText() + QStringLiteral("不可用"));
            printer.setDocName(QFileInfo(FileName).fileName());
            PrintOn(&printer);
            // Trouble during the output shows only in the printer's state afterwards. Printed is
            // set past this test and is not reset by a later failure.
            if (printer.printerState() == QPrinter::Error)
                throw KwError(QStringLiteral("打印机") + cbbPrinters->currentText() + QStringLiteral("未能打印"));
            Printed = true;
        }
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("打印失败!(OutOlePrint/):") + e.message(), QStringLiteral("打印出错"));
    }
    AfterPrint();
}

void TfrmPrintView::btnViewEditClick()
{
    Preview = !Preview;
    if (Preview) {
        btnViewEdit->setText(QStringLiteral("编辑"));
        oleCtMain->setCurrentWidget(pvPages);
        // The preview asks for its pages again here, which calls PrintOn and brings in edits made
        // since the last preview.
        pvPages->updatePreview();
        // Preview is already true, so this call passes the zoom on to the page view; the text
        // itself keeps its scale.
        ApplyZoom();
    } else {
        btnViewEdit->setText(QStringLiteral("预览"));
        oleCtMain->setCurrentWidget(memoView);
    }
    memoView->setReadOnly(Preview);
}

QString TfrmPrintView::SaveAsExtension() const
{
    return QFileInfo(FileName).suffix();
}

QString TfrmPrintView::SaveAsFilter() const
{
    const QString ext = SaveAsExtension();
    // For a file ending in doc this gives doc|*.doc.
    return ext + QStringLiteral("|*.") + ext;
}

void TfrmPrintView::SaveTo(const QString& File)
{
    TWordDocument doc;
    // The source is always FileName, also for a copy, so whatever the blocks do not carry comes
    // from the file. BlocksOf hands over text alone, which keeps the zoomed sizes out of it.
    doc.Open(FileName);
    if (memoView->document()->isModified())
        doc.SetBlocks(BlocksOf(*memoView->document()));
    doc.SaveAs(File);
}

void TfrmPrintView::btnSaveAsClick()
{
    const QString ext = SaveAsExtension();
    QFileDialog dialog(this, QStringLiteral("另存为"));
    dialog.setObjectName(QStringLiteral("dlgSaveAs"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The overwrite question is this form's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Added when the user types a name without an extension, so the test for an existing file
    // below sees the final name.
    dialog.setDefaultSuffix(ext);
    dialog.setNameFilter(ext + QStringLiteral(" (*.") + ext + QLatin1Char(')'));
    dialog.setDirectory(QFileInfo(FileName).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString target = dialog.selectedFiles().constFirst();
    if (QFileInfo::exists(target) &&
        !ShowYesNoBox(1, QStringLiteral("需要保存的目标文件已存在，是否复盖？"), QStringLiteral("提示")))
        return;
    try {
        // The form stays with FileName and its modified mark after a copy, so a later save still
        // writes the edits to the original file.
        SaveTo(target);
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("保存出错") + e.message(), QStringLiteral("保存出错"));
    }
}

void TfrmPrintView::btnSaveClick()
{
    try {
        SaveTo(FileName);
        // Reached only when SaveTo did not throw. After a failure the mark stays set and the next
        // attempt writes the edits again.
        memoView->document()->setModified(false);
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("保存出错") + e.message(), QStringLiteral("保存出错"));
    }
}

QString TfrmPrintView::PdfFileName() const
{
    const QFileInfo f(FileName);
    // Only the last extension is replaced: order.v2.doc gives order.v2.pdf in the same folder.
    return f.absolutePath() + QLatin1Char('/') + f.completeBaseName() + QStringLiteral(".pdf");
}

void TfrmPrintView::btnSendFaxClick()
{
    TfrmFaxSend dialog(this);
    QString op;
    GetOperatorNo(op);
    dialog.SetOperatorNo(op);
    dialog.SetFaxFile(FileName);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The bridge sends pages: the document goes as its PDF, another chosen file as it is.
    QString file = dialog.PFaxFile();
    // Compared as absolute paths, so the same file given in relative form is still recognised and
    // converted.
    if (QFileInfo(file).absoluteFilePath() == QFileInfo(FileName).absoluteFilePath()) {
        // The writer is gone at the end of this block, before the path is handed to the bridge.
        QPdfWriter pdf(PdfFileName());
        pdf.setResolution(300);
        PrintOn(&pdf);
        file = PdfFileName();
    }
    try {
        // Both exports are fetched before the first call, so an EFaxException from either lookup
        // leaves no client behind.
        auto create = reinterpret_cast<CreateFaxClientExport>(GetFaxLinkExport("CreateFaxClient"));
        auto send = reinterpret_cast<SendFaxExport>(GetFaxLinkExport("SendFax"));
        // The encoded bytes are kept in named variables because the bridge gets bare pointers,
        // which must stay valid through the calls.
        const QByteArray operatorNo = GbkEncode(dialog.POperatorNo());
        const int32_t created = create(operatorNo.constData());
        const QByteArray number = GbkEncode(dialog.PFaxNo()), path = GbkEncode(file);
        const bool sent = send(number.constData(), path.constData(), operatorNo.constData());
        // A client made for this fax ends with it (its journal is written at the send): the
        // bridge's own clean-up at process exit would outlive what it uses. One the host keeps
        // stays.
        if (created == 0)
            reinterpret_cast<DestroyFaxClientExport>(GetFaxLinkExport("DestroyFaxClient"))();
        ShowMessageBox(sent ? QStringLiteral("传真发送成功") : QStringLiteral("传真发送失败"), QStringLiteral("提示"));
    } catch (const EFaxException& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
    }
}

// Returns true only when a print went through. A missing file gives false without a message; a
// KwError is shown first and then gives false too.
bool ShowPrintView(const QString& FileName, const QString& Caption, bool FullScreen, bool WithFax, QWidget* Parent)
{
    if (!QFileInfo::exists(FileName))
        return false;
    try {
        TfrmPrintView form(Parent, Caption, FileName);
        if (FullScreen)
            form.FitToScreen();
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
        form.btnSendFax->setVisible(WithFax);
        form.exec();
        // exec returns once the form is closed, but the object still lives on the stack, so its
        // result can be read here.
        return form.Printed;
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return false;
    }
}

}  // namespace orders
