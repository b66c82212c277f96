/*
 * Sends one document at a time as text to a port, a file or a painter, chosen by mode_. Control
 * runs on state_: 0 is idle, 1 takes lines, 2 means an event handler is running. BeginDoc opens
 * the output, Write counts line ends and breaks pages, Output does the sending, and EndDoc or
 * Abort closes. Handlers write in state 2, which skips the page check, so a footer cannot start
 * another page. The functions at the end keep the shared printer and treat a configured PDF file
 * as one more station printer.
 */
#include "framework/ui/controls/kwprinter.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A busy phase (events, page handling) that puts the state back however it ends.
struct Busy {
    // Phases may nest: an inner Busy saves 2 and puts back 2, and only the outermost returns to
    // the state before it.
    explicit Busy(int& s) : state(s), saved(s) { state = 2; }
    ~Busy() { state = saved; }
    int& state;
    int saved;
};

}  // namespace

TKwPrinter::TKwPrinter()
{
    CanvasFont = QFont(QStringLiteral("宋体"));
    CanvasFont.setPointSize(9);
    // If this function is emptied, PortWrite takes a time-out as a refusal to wait.
    AskRetry = [](const QString& q) { return ShowYesNoBox(1, q, QStringLiteral("提示")); };
}

TKwPrinter::~TKwPrinter()
{
    // EndDoc still calls the footer and end handlers from here, so what they use must outlive this
    // object.
    if (state_ != 0) {
        try {
            EndDoc();
        } catch (...) {
            // A destructor may not throw: the unfinished document is dropped.
        }
    }
    ClosePort();
}

// Made on first demand and kept between documents, so a printer chosen for one document stays
// chosen for the next.
QPrinter* TKwPrinter::Printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return printer_.get();
}

// Ignored while a document is open, since Output and NewPage go by mode_ and must match what
// BeginDoc opened. A change also resets PortName in modes 0 to 2, so set the mode first and the
// port or file name after it.
void TKwPrinter::SetMode(int Mode)
{
    if (state_ != 0 || Mode == mode_)
        return;
    mode_ = Mode;
    if (Mode == 0 || Mode == 1)
        PortName = DefaultPortName;
    else if (Mode == 2)
        PortName = DefaultFileName;
}

// Setting 0 ends the document with its footer and end events; any other value is only stored and
// opens nothing.
void TKwPrinter::SetState(int State)
{
    if (State == state_)
        return;
    if (State == 0) {
        EndDoc();
        return;
    }
    state_ = State;
}

// The name is trimmed and upper-cased before the lookup, so " lpt2 " is looked up as LPT2 and,
// with no entry in the file, gives 2 - 1 = 1, /dev/lp1. An unknown name gives an empty string,
// which BeginDoc reports as a port that cannot be opened.
QString TKwPrinter::PortDevice(const QString& portName) const
{
    const QString upper = portName.trimmed().toUpper();
    const IniFile ini(ProgramDir() + QStringLiteral("/config/printer.ini"));
    const QString configured = ini.readString(QStringLiteral("Ports"), upper);
    if (!configured.isEmpty())
        return configured;
    if (upper == QLatin1String("LPT1") || upper == QLatin1String("LPT2") || upper == QLatin1String("LPT3"))
        return QStringLiteral("/dev/lp%1").arg(upper.right(1).toInt() - 1);
    return QString();
}

// May be called at any time: fd_ is -1 when no port is open, and is set back to -1 here so a
// second call does nothing.
void TKwPrinter::ClosePort()
{
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

// A document still open is ended first. The state stays 0 until the output is open, so a failed
// open or a cancelled dialog leaves the printer idle.
void TKwPrinter::BeginDoc()
{
    if (state_ != 0)
        EndDoc();
    switch (mode_) {
    case 0:
        throw KwError(QStringLiteral("本系统不支持BIOS打印方式，请改用端口、文本文件或打印机方式。"));
    case 1: {
        const QString device = PortDevice(PortName);
        // Opened without blocking so an absent printer (a FIFO without reader) fails at once;
        // the exclusive lock stands for the port opened without sharing.
        fd_ = device.isEmpty() ? -1
                               : ::open(QFile::encodeName(device).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        // A device locked by another holder is closed again and falls into the same error as one
        // that did not open.
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0)
            ClosePort();
        if (fd_ < 0)
            throw KwError(QStringLiteral("打开端口错误！"));
        break;
    }
    case 2: {
        QString path = PortName + QStringLiteral(".txt");
        if (AskFileName) {
            path = QFileDialog::getSaveFileName(nullptr, QString(), path,
                                                QStringLiteral("文本文件 (*.txt);;所有文件 (*.*)"));
            if (path.isEmpty())
                throw KwAbort();
            // A name typed without a suffix gets one: "report" becomes "report.txt", "report.prn"
            // stays.
            if (QFileInfo(path).suffix().isEmpty())
                path += QStringLiteral(".txt");
        }
        file_.setFileName(path);
        if (!file_.open(Append ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate))
            throw KwError(QStringLiteral("无法写入文件%1：%2").arg(QDir::toNativeSeparators(path), file_.errorString()));
        break;
    }
    default: {
        QPrinter* pr = Printer();
        if (ShowSetup) {
            // Cleared before the dialog runs, so the request holds for one document even if the
            // user cancels.
            ShowSetup = false;
            QPrintDialog dlg(pr);
            if (dlg.exec() != QDialog::Accepted)
                throw KwAbort(QStringLiteral("打印已被取消。"));
        }
        pr->setDocName(Title);
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(pr)) {
            // A non-null painter_ stands for an open canvas in the other methods, so a failed one
            // must not stay.
            painter_.reset();
            throw KwError(QStringLiteral("打印机无法开始打印。"));
        }
        x_ = LeftMargin;
        y_ = TopMargin;
        break;
    }
    }
    // The counters are set before the handlers run, as the header's own lines count towards the
    // first page.
    line_ = 1;
    page_ = 1;
    {
        // In state 0 Write would drop the handlers' text; in state 2 it passes straight to Output.
        Busy busy(state_);
        if (OnBeginDoc)
            OnBeginDoc(this);
        if (OnPageHeader)
            OnPageHeader(this);
    }
    state_ = 1;
}

// Sends without counting lines or checking the page; NewPage relies on this to send the page
// eject.
void TKwPrinter::Output(const QString& Text)
{
    switch (mode_) {
    case 1:
        PortWrite(GbkEncode(Text));
        break;
    case 2: {
        const QByteArray bytes = GbkEncode(Text);
        // Flushed on each write, so a full disk shows up here and not only when the file is
        // closed.
        if (file_.write(bytes) != bytes.size() || !file_.flush())
            throw KwError(QStringLiteral("写文件出错：") + file_.errorString());
        break;
    }
    case 3:
        CanvasWriteLine(Text);
        break;
    default:
        break;
    }
}

// The page check comes before the text, so a page breaks only when there is more to print. With 60
// lines per page the first page starts at 1 and breaks after 59 line ends; later pages start at 0
// and take 60, header included. A text with several line ends is not split between pages.
void TKwPrinter::Write(const QString& Text)
{
    if (state_ == 0)
        return;
    if (state_ == 1) {
        if (line_ >= LinesPerPage)
            NewPage();
        if (line_ < 1)
            PageHeader();
    }
    Output(Text);
    line_ += int(Text.count(LineEnd));
}

void TKwPrinter::PageHeader()
{
    if (page_ < 1)
        page_ = 1;
    Busy busy(state_);
    if (OnPageHeader)
        OnPageHeader(this);
}

// The footer goes out before the eject, while the old page is still current. The next header is
// not printed here: line_ becomes 0 and the next Write sees it, so a break with nothing after it
// leaves no header on an empty page.
void TKwPrinter::NewPage()
{
    {
        Busy busy(state_);
        if (OnPageFooter)
            OnPageFooter(this);
        if (mode_ == 3) {
            y_ = TopMargin;
            Printer()->newPage();
        } else {
            Output(PageEject);
        }
    }
    line_ = 0;
    ++page_;
}

// Does not test whether a document is open; SetState, BeginDoc and the destructor check the state
// before they call it.
void TKwPrinter::EndDoc()
{
    state_ = 2;
    try {
        // The first page starts at line 1, later ones at 0.
        const bool pageHasLines = page_ == 1 ? line_ > 1 : line_ > 0;
        if (pageHasLines && OnPageFooter)
            OnPageFooter(this);
        if (OnEndDoc)
            OnEndDoc(this);
    } catch (...) {
        // A handler failed: everything is closed and the state is idle before the error goes on,
        // so a new document can begin.
        ClosePort();
        file_.close();
        if (painter_)
            painter_->end();
        painter_.reset();
        state_ = 0;
        throw;
    }
    // Idle before the closing steps, so an error from the last flush does not leave the document
    // marked as open.
    state_ = 0;
    ClosePort();
    if (file_.isOpen()) {
        const bool ok = file_.flush();
        file_.close();
        if (!ok)
            throw KwError(QStringLiteral("写文件出错：") + file_.errorString());
    }
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

void TKwPrinter::Abort()
{
    state_ = 2;
    try {
        if (OnAbort)
            OnAbort(this);
    } catch (...) {
        // The print is aborted whatever the handler does.
    }
    ClosePort();
    // Text still held back (a full disk) cannot be written any more: the output is lost.
    bool lost = false;
    if (file_.isOpen()) {
        lost = !file_.flush();
        file_.close();
    }
    // The job is aborted before the painter ends, because ending the painter would finish the job
    // normally.
    if (painter_) {
        if (printer_)
            printer_->abort();
        painter_->end();
        painter_.reset();
    }
    state_ = 0;
    if (lost)
        throw KwAbort(QStringLiteral("用户取消输出！"));
}

// The port does not block, so a write may take only part of the bytes; done marks how far it got
// and the loop sends the rest.
void TKwPrinter::PortWrite(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // Kept at once, as the calls that build the message may change errno.
            const int err = errno;
            throw KwError(
                QStringLiteral("写打印机出错( %1 )\r\n\n%2").arg(err).arg(QString::fromLocal8Bit(std::strerror(err))));
        }
        // The printer takes no more for now: wait, and on a time-out ask whether to wait again.
        pollfd pfd{fd_, POLLOUT, 0};
        const int r = ::poll(&pfd, 1, WriteTimeOut);
        if (r < 0 && errno == EINTR)
            continue;
        // A yes goes round the loop and tries the write again from the same byte.
        if (r == 0 && !(AskRetry && AskRetry(QStringLiteral("打印机长久未响应, 已超时\r\n重试吗?"))))
            throw KwError(QStringLiteral("打印机超时错, 请检查打印机是否连接正确。"));
        // The other end is gone and takes nothing more; reported as a broken pipe, since poll
        // itself sets no errno for it.
        if (r > 0 && (pfd.revents & (POLLERR | POLLHUP)) && !(pfd.revents & POLLOUT))
            throw KwError(
                QStringLiteral("写打印机出错( %1 )\r\n\n%2").arg(EPIPE).arg(QString::fromLocal8Bit(std::strerror(EPIPE))));
    }
}

// Draws whole lines at y_ and moves it down by the height of the font used, so a wide line takes
// more room than a plain one. The wide codes are control bytes for a real printer: here they are
// cut out and stand for bold at double size, 9 points becoming 18.
void TKwPrinter::CanvasWriteLine(QString Text)
{
    if (!painter_)
        return;
    QFont font = CanvasFont;
    const bool wide = (!WideCodes.isEmpty() && Text.contains(WideCodes)) ||
                      (!SecondWideCodes.isEmpty() && Text.contains(SecondWideCodes));
    if (wide) {
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 2);
        if (!WideCodes.isEmpty()) {
            const int at = int(Text.indexOf(WideCodes));
            if (at >= 0)
                Text.remove(at, WideCodes.size());
        }
        if (!SecondWideCodes.isEmpty()) {
            const int at = int(Text.indexOf(SecondWideCodes));
            if (at >= 0)
                Text.remove(at, SecondWideCodes.size());
        }
    }
    // Must be set before CanvasTextAt, which measures its cells with the painter's font.
    painter_->setFont(font);
    const int lineHeight = QFontMetrics(font, Printer()).height();
    qsizetype at;
    while ((at = Text.indexOf(LineEnd)) >= 0) {
        CanvasTextAt(LeftMargin, y_, Text.left(at));
        Text.remove(0, at + LineEnd.size());
        y_ += lineHeight;
        x_ = LeftMargin;
    }
    if (!Text.isEmpty())
        CanvasTextAt(LeftMargin, y_, Text);
    painter_->setFont(CanvasFont);
}

// Puts each character in its own cell so columns line up whatever the font's real widths: codes
// from 0x80 up take two cells, the rest one. With a 10-unit cell, a Latin letter at X is followed
// by a Chinese one at X + 10 and the next at X + 30.
void TKwPrinter::CanvasTextAt(int X, int Y, const QString& Text)
{
    const QFontMetrics fm(painter_->font(), Printer());
    const int cell = fm.averageCharWidth();
    const int h = fm.height();
    int x = X;
    for (const QChar c : Text) {
        // Halves of surrogate pairs cannot be drawn one by one and a form feed has no picture;
        // they are skipped and take no cell.
        if (c.isSurrogate() || c == QLatin1Char('\f'))
            continue;
        const int w = c.unicode() >= 0x80 ? 2 * cell : cell;
        const QRect r(x, Y, w, h);
        painter_->drawText(r, Qt::AlignLeft | Qt::AlignTop, QString(c));
        x += w;
    }
}

namespace {
std::unique_ptr<TKwPrinter> g_printer;
}

// The pointer stays owned here: callers must not delete it, nor keep it past the application
// object.
TKwPrinter* GetKwPrinter()
{
    if (!g_printer) {
        g_printer = std::make_unique<TKwPrinter>();
        // Freed with the application, while the printing system is still there.
        if (QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { g_printer.reset(); });
    }
    return g_printer.get();
}

QString StationPdfPrinter()
{
    const IniFile ini(ProgramDir() + QStringLiteral("/config/printer.ini"));
    return ini.readString(QStringLiteral("Pdf"), QStringLiteral("File")).trimmed();
}

QStringList StationPrinters()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    const QString pdf = StationPdfPrinter();
    if (!pdf.isEmpty())
        names << pdf;
    return names;
}

// An entry "/data/out.pdf" is shown as "out.pdf"; other names are shown as they are.
QString StationPrinterCaption(const QString& Name)
{
    if (!Name.isEmpty() && Name == StationPdfPrinter())
        return QFileInfo(Name).fileName();
    return Name;
}

void SelectStationPrinter(QPrinter& Printer, const QString& Name)
{
    if (!Name.isEmpty() && Name == StationPdfPrinter()) {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Name);
        return;
    }
    // The format is set back as well, so a QPrinter pointed at the PDF file before returns to a
    // real printer.
    Printer.setOutputFormat(QPrinter::NativeFormat);
    Printer.setPrinterName(Name);
}
