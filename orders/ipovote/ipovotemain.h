#pragma once
// "申购/投票交易": the desk of IPO subscriptions (tab "申购") and shareholder votes (tab "投票").
// The operator's rights on its menu and the company's instruction mode decide which panes
// exist; the window docks them, wires the subscription ticket to both IPO query panes and
// sends F5 to the query shown.

#include "orders/desk/dockmainform.h"

#include "framework/ui/controls/containers.h"

#include <QAction>
#include <QSplitter>

namespace orders {

class TfrmIpoGrid;
class TfrmIpoVoteEntrustQuery;
class TfrmIpoVoteInstrQuery;
class TfrmVoteEntrust;
class TfrmVoteEntrustGrid;
class TfrmVoteEntrustQuery;
class TfrmVoteInstrQuery;

class TfrmIpoVoteMain : public TfrmDockMain {
    Q_OBJECT
public:
    explicit TfrmIpoVoteMain(QWidget* owner = nullptr);
    ~TfrmIpoVoteMain() override;

    TPageControl* pgcMain;
    TTabSheet* tsIpo;
    TTabSheet* tsVote;
    TPanel* pnlquery;
    TPageControl* PageControl1;
    TTabSheet* tsIpoInstr;
    TTabSheet* tsIpoEntrust;
    QSplitter* Splitter1;
    TPanel* Panel1;
    TPanel* pnlGrid;
    TPanel* pnlVoteQuery;
    TPageControl* pgcVoteQuery;
    TTabSheet* tsVoteInstrQry;
    TTabSheet* tsVoteEntQry;
    QSplitter* splVoteV;
    TPanel* pnlVoteBottom;
    TPanel* pnlVoteInput;
    TPanel* pnlVoteRigth;
    QAction* actRefresh;

    TfrmIpoGrid* IpoGrid = nullptr;
    TfrmIpoVoteInstrQuery* IpoInstrQuery = nullptr;
    TfrmIpoVoteEntrustQuery* IpoEntrustQuery = nullptr;
    TfrmVoteInstrQuery* VoteInstrQuery = nullptr;
    TfrmVoteEntrust* VoteEntrust = nullptr;
    TfrmVoteEntrustGrid* VoteEntrustGrid = nullptr;
    TfrmVoteEntrustQuery* VoteEntrustQuery = nullptr;
    quint8 InstructionMode() const { return instrMode_; }
    QString Rights() const { return rights_; }

    void GetLayoutInfo(TLayoutInfo& Info) override;
    void actRefreshExecute();
    void Splitter1Moved();
    // Whether a page and its tab are offered.
    static bool PageShown(TPageControl* Pages, TTabSheet* Page);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void setupUi();
    void FormCreate();
    void FreeChildren();
    QString rights_;
    quint8 instrMode_ = 1;
};

}  // namespace orders
