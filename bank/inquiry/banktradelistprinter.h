#pragma once
// The paper trade tickets of interbank instructions, printed page by page on a printer: bond
// trades, pledged repos (with their merged mortgage bonds), outright repos, treaty repos and
// credit lending, under the title "银行间交易单".

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;
class QPrinter;
class TKwDataSet;
class TKwField;

namespace bank {

// The outright repo's legs: prices and interest per 100 face, amounts in yuan, face in 10,000.
struct RBuyOutInfo {
    double FirstNetPrice = 0, SecondNetPrice = 0;
    double FirstInterest = 0, SecondInterest = 0;
    double FirstSettleBalance = 0, SecondSettleBalance = 0;
    double FaceAmount = 0;
    QString InterCode;
};

struct RTreatyHGInfo {
    double FirstNetPrice = 0, SecondNetPrice = 0;
    double FirstInterest = 0, SecondInterest = 0;
    double FirstSettleBalance = 0, SecondSettleBalance = 0;
    double Rate = 0;
    QString FirstSettleType, SecondSettleType, Direction;
    int FirstSettleDate = 0, SecondSettleDate = 0;
    int HgDays = 0;
    double FaceAmount = 0;
};

// The values one mortgage row carries into a merge (and out of it).
struct RMergedMortgage {
    int FundId = 0, CombiId = 0;
    double FaceSum = 0, Ratio = 0, TradeSum = 0;
};

enum class TTicketKind { Bond, Pledged, BuyOut, Treaty, Lending, Skip };

class TBankTradeListPrinter {
public:
    explicit TBankTradeListPrinter(const QString& Sql);
    ~TBankTradeListPrinter();
    TBankTradeListPrinter(const TBankTradeListPrinter&) = delete;
    TBankTradeListPrinter& operator=(const TBankTradeListPrinter&) = delete;

    // Asks for the printer and prints every ticket of the print rows.
    void Print();
    // The run itself on an open device; NewPage starts the next page. Tests and the bench paint
    // through it with their own devices.
    void PrintOn(QPaintDevice* Device, const std::function<bool()>& NewPage);

    bool QueryOpened() const { return queryOpened_; }
    TKwDataSet* PrintRows() const { return rows_.get(); }
    QString TreatyHgPrintMode, MorSumMode;

    // Merges the later rows of the current row's group that match it by MorSumMode into Merged
    // and deletes them; the cursor comes back to the current row. True when a row merged.
    bool MergeMortgageRows(RMergedMortgage& Merged);
    // Walks the pledged group at the current row once, merging; the count of rows left.
    int WalkPledgedGroup();
    // Every pledged group of the print rows walked, the last first; a second walk of a merged
    // group merges nothing.
    void MergePledgedGroups();
    TTicketKind KindOfRow() const;

    bool LoadBuyOutInfo(const QString& InstructionNo, const QString& ModifyIndex, const QString& Date);
    bool LoadTreatyHGInfo(const QString& InstructionNo, const QString& ModifyIndex, const QString& Date);
    void ClearBuyOutInfo() { BuyOut = RBuyOutInfo(); }
    void ClearTreatyHGInfo() { Treaty = RTreatyHGInfo(); }
    RBuyOutInfo BuyOut;
    RTreatyHGInfo Treaty;
    bool FirstLegAbsent = false;

    // Drawing on the current canvas (set by the run, or by BeginCanvas for a single ticket).
    void BeginCanvas(QPainter* Canvas);
    int DrawPageHeader(const QString& Title, const QString& SubTitle);
    void DrawPageFooter();
    void DrawBondTicket(int X, int Y);
    void DrawPledgedRepoTicket(int X, int Y, int MortgageRows);
    void DrawBuyOutTicket(int X, int Y);
    void DrawTreatyRepoTicket(int X, int Y);
    void DrawCreditLendingTicket(int X, int Y);
    // A pledged repo ticket taller than the page from the pen on: the head, then its table over
    // as many pages as it needs, each piece under the headings, the instruction rows after the
    // last. NextPage ends the page and starts the next with its header. The y below the ticket.
    int DrawPledgedRepoPages(int MortgageRows, const std::function<void()>& NextPage);

    int TopMargin = 100, LeftMargin = 50;
    int PrintWidth = 0, PrintHeight = 0;
    int RowHeight = 0;
    int PageNumber = 1;
    // Set at construction; tests pin it.
    QString PrintTimeText;

    // Installed printers, and the PDF file config/printer.ini names as one ([Pdf] File=).
    static QStringList InstalledPrinters();
    static QString ConfiguredPdfFile();

private:
    bool OpenPrintQuery(const QString& Sql);
    bool RunDataQuery(TKwDataSet* DataSet, const QString& Sql);
    void InitPageSettings();
    QString Text(const char* Field) const;
    double Float(const char* Field) const;
    int Int(const char* Field) const;
    void TextOut(int X, int Y, const QString& S);
    int TextWidth(const QString& S) const;
    void HLine(int X, int Y, int Width, bool Heavy);
    void VLine(int X, int Y1, int Y2, bool Heavy);
    void Cells4(int X, int Y, int Row, const QString& L1, const QString& V1, const QString& L2, const QString& V2);
    void RemarkRow(int X, int Y, int Row, int LabelWidth, const QString& Label, const QString& Value);
    void FourCellGrid(int X, int Y, int Rows);
    QString FundCaptionLabel() const;
    int BlockHeight(TTicketKind Kind, int MortgageRows) const;
    // The rows under a pledged repo's table, read from the group's first row.
    struct TPledgedTail {
        QString No, Director, Summary;
    };
    TPledgedTail PledgedTail() const;
    double MortgageFace(int MortgageRows) const;
    void DrawPledgedHead(int X, int Y, double Face);
    void DrawMortgageTable(int X, int Y, int Rows, const TPledgedTail* Tail, bool Continued);

    // Field positions of the group keys and mortgage values, read once the rows are open.
    enum { kNo, kDir, kCombi, kInvest, kRepoFund, kRepoCombi, kBond, kFace, kRatio, kTrade, kFieldCount };
    int fields_[kFieldCount] = {};
    void FindFields();
    bool SameValue(int RowA, int RowB, int Field) const;
    bool SameGroup(int RowA, int RowB) const;
    // A mortgage row's merge keys and values as stored.
    struct TMortgageRow {
        QByteArray Bond;
        int Fund = 0, Combi = 0;
        double Face = 0, Ratio = 0, Trade = 0;
    };
    int MergeMode() const;
    // The walk over the group of the rows [First, End).
    int WalkGroup(int First, int End);
    TMortgageRow ReadMortgageRow(int Row) const;
    static bool Matches(int Mode, const TMortgageRow& Here, const TMortgageRow& Row);
    static void MergeInto(RMergedMortgage& M, const TMortgageRow& Row);
    void WriteMerged(const RMergedMortgage& M);
    void DeleteRows(const std::vector<int>& Descending);

    QString printSql_;
    std::unique_ptr<TKwDataSet> rows_;
    std::unique_ptr<TKwDataSet> data_;
    bool queryOpened_ = false;
    QFont smallFont_, bodyFont_;
    QPainter* canvas_ = nullptr;
    int penWidth_ = 1;
    int penX_ = 0, penY_ = 0;
    int colWidth_ = 0;
    int mortgageRows_ = 0;
    bool pledgedStarted_ = false, treatyStarted_ = false, headerPrinted_ = false;
    int businessDate_ = 0;
};

// The desk's "打印交易单": a printer over the query, one print run.
void PrintBankTradeList(const QString& Sql);

}  // namespace bank
