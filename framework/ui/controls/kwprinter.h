#pragma once
// Plain text printed line by line as a dot-matrix report printer is driven: a document is
// begun, lines written (with the printer's own control codes), pages break after a fixed
// number of lines with header and footer events, and the document is ended or aborted.
// Output is GBK with CR LF and form feeds, to a printer port (mode 1), a text file (mode 2)
// or a QPrinter in character cells (mode 3). The BIOS path (mode 0) has no Linux equivalent.

#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

class TKwPrinter {
public:
    TKwPrinter();
    ~TKwPrinter();
    TKwPrinter(const TKwPrinter&) = delete;
    TKwPrinter& operator=(const TKwPrinter&) = delete;

    int State() const { return state_; }
    void SetState(int State);
    int Mode() const { return mode_; }
    void SetMode(int Mode);
    QString PortName;
    int DefaultMode = 3;
    int LinesPerPage = 60;
    QString InitCodes;
    QString WideCodes = QStringLiteral("\033@\033\016");
    QString SecondWideCodes;
    QString LineEnd = QStringLiteral("\r\n");
    QString PageEject = QStringLiteral("\f");
    QString DefaultPortName = QStringLiteral("LPT1");
    QString DefaultFileName = QStringLiteral("DEFAULT");
    int WriteTimeOut = 10000;
    bool Append = false;
    bool AskFileName = true;
    bool ShowSetup = false;
    int LeftMargin = 50, TopMargin = 100;
    QString Title;
    int Line() const { return line_; }
    int Page() const { return page_; }

    std::function<void(TKwPrinter*)> OnBeginDoc, OnPageHeader, OnPageFooter, OnEndDoc, OnAbort;
    // The time-out question ("重试吗?"): true waits again. Tests answer it.
    std::function<bool(const QString&)> AskRetry;
    // The device of a port name: "LPT1".."LPT3" are /dev/lp0../dev/lp2 unless
    // config/printer.ini [Ports] names another (a FIFO in tests).
    QString PortDevice(const QString& portName) const;
    // The printer of mode 3; callers may point it at a PDF file before BeginDoc.
    QPrinter* Printer();
    QFont CanvasFont;

    void BeginDoc();
    void Write(const QString& Text);
    void WriteLn(const QString& Text) { Write(Text + LineEnd); }
    template <typename... Args>
    void WriteFmt(const char* Format, Args... args)
    {
        Write(QString::asprintf(Format, args...));
    }
    void PageHeader();
    void NewPage();
    void EndDoc();
    // Closed in every case; a text file that cannot be closed whole ends in the silent abort.
    void Abort();

private:
    void Output(const QString& Text);
    void PortWrite(const QByteArray& bytes);
    void ClosePort();
    void CanvasWriteLine(QString Text);
    void CanvasTextAt(int X, int Y, const QString& Text);

    int state_ = 0;
    int mode_ = 3;
    int line_ = 1, page_ = 1;
    int fd_ = -1;
    QFile file_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    int x_ = 0, y_ = 0;
};

// The module's one printer, created on first use.
TKwPrinter* GetKwPrinter();

// The PDF file config/printer.ini names as the station's file printer ([Pdf] File=), or empty.
QString StationPdfPrinter();
// The station's installed printers, then that PDF file when there is one.
QStringList StationPrinters();
// How a printer picker shows an entry of StationPrinters(): the PDF file by its file name.
QString StationPrinterCaption(const QString& Name);
// Points Printer at an entry of StationPrinters(): the PDF file, or the printer of that name.
void SelectStationPrinter(QPrinter& Printer, const QString& Name);
