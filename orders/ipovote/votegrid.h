#pragma once
// The rows of the vote entrust grid and what its send makes of them: the layout by vote type
// and the company's modes, the motion and holding rows typed in the entry or taken from a
// vote instruction, the summaries of instruction-linked rows, the checks before a send, the
// entrust records and the matching of the reply rows back to them.

#include "framework/data/middleware/layouts/entrustinterface.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TBiz2Unpacker;

namespace orders {

// The vote entry's hand-over to the grid.
struct TVoteEntGridInput {
    QString Market;
    QString InterCode;
    QString UnderlyingInterCode;
    int PositionDate = 0;  // yyyymmdd
    QString FundList;      // comma-separated account ids
    int VoteType = 1;      // 1 ordinary, 2 cumulative
    int MotionCount = 0;
    QString ForMotions;
    QString AgainstMotions;
    QString AbstainMotions;
    QString CumulativeMotions;
    QString InitialVotes;
};

// One holding of the underlying share.
struct TVoteEntUnitStock {
    int FundId = 0;
    int UnitId = 0;
    int CombiId = 0;
    QString FundName;
    QString UnitName;
    double Amount = 0;
    QString Seat;
    QString HolderId;
};

struct TVoteEntTopicInfo {
    double Topic = 0;
    int Value = 0;  // 1..3 an opinion (ordinary), else the initial vote count
};

// One vote instruction line.
struct RVoteInstrItem {
    double Topic = 0;
    int Value = 0;  // 1 to 3 an opinion, above 3 a vote count
    int FundId = 0;
    int UnitId = 0;
    QString FundName;
    QString UnitName;
    int DailyInstructionNo = 0;
    int IndexDailyModify = 0;
    int CombiId = 0;
};
using TArrayVoteInstrInte = std::vector<RVoteInstrItem>;

// A vote instruction chosen in the instruction query.
struct RVoteInstrPushData {
    QString InterCode;
    QString UnderlyingInterCode;
    int VoteType = 1;
    TArrayVoteInstrInte Lines;
};

struct TVoteGridLayout {
    QString Caption;
    int Levels = 2;
    int LeafLevel = 2;
    bool MotionFirst = true;  // motion > account (ordinary), else account > motion
};
TVoteGridLayout VoteGridLayout(int VoteType, int AccountMode, int InstructionMode, bool FromInstruction);
// The account mode or the instruction mode shows accounts only, no units.
bool VoteAccountsOnly(int AccountMode, int InstructionMode);

// An instruction in which one account votes both for and against one motion.
bool MixesForAndAgainst(const TArrayVoteInstrInte& Lines);

// One grid row; parents carry the motion (ordinary) or the account (cumulative).
struct TVoteRow {
    double Topic = 0;
    int FundId = 0;
    int UnitId = 0;
    int CombiId = 0;
    QString FundName;
    QString UnitName;
    double Amount = 0;   // holding
    double VoteNum = 0;  // l_vote_num
    QString Opinion;     // c_vote_ord
    int VoteAmount = 0;  // l_vote_amount, the value as loaded
    int InstructionNo = 0;
    int IndexModify = 0;
    QString Seat;
    QString HolderId;
    bool Checked = true;
    int Layer = 1;
    QString Key;  // vc_identify_field
};
using TVoteRows = std::vector<TVoteRow>;

QString MotionText(double Topic);
// The numbers of a comma list, in order (empty items skipped).
std::vector<double> MotionNumbers(const QString& List);

bool VoteInputConsistent(const TVoteEntGridInput& Input);
std::vector<TVoteEntTopicInfo> EntryMotions(const TVoteEntGridInput& Input);
// The distinct motions of the lines in line order.
std::vector<double> InstructionMotions(const TArrayVoteInstrInte& Lines);
// Consecutive rows of one account summed into one holding (the account's last unit, combination,
// seat and holder), or every row its own.
std::vector<TVoteEntUnitStock> VoteHoldings(const std::vector<TVoteEntUnitStock>& Rows, bool PerAccount);
// The fold of child vote values, walking up from the last: for and against together give 10.
int FoldVoteValues(const std::vector<int>& Values);

TVoteRows BuildEntryRows(const TVoteEntGridInput& Input, const TArrayVoteInstrInte& Lines,
                         const std::vector<TVoteEntUnitStock>& Holdings, const TVoteGridLayout& Layout, bool PerAccount);
TVoteRows BuildInstructionRows(const RVoteInstrPushData& Data, const TVoteGridLayout& Layout);
// Cumulative votes: every leaf without an instruction gets Ratio × holding; parents re-summed.
void SetVoteRatio(TVoteRows& Rows, const TVoteGridLayout& Layout, int Ratio);
// Sums of the vote counts into the parents (the grid's summed field).
void SumVoteCounts(TVoteRows& Rows, const TVoteGridLayout& Layout);

// The grid's edits: false when refused (the row keeps its value); Message gets the text to show.
bool EditChecked(TVoteRows& Rows, size_t Row, bool On);
bool EditOpinion(TVoteRows& Rows, size_t Row, const QString& Text);
bool EditVoteCount(TVoteRows& Rows, const TVoteGridLayout& Layout, size_t Row, double Count, QString& Message);
// The opinion a typed text stands for: a pick item's code, else the first item's.
QString OpinionCode(const QString& Text);

// The rows to send, or the message that stops the send (Sent empty then).
QString CheckVotes(const TVoteRows& Rows, int VoteType, const TVoteGridLayout& Layout, std::vector<size_t>& Sent);

struct TVoteSecurity {
    QString Market;
    QString ReportCode;
    QString Name;
};
// One entrust per sent row; DayOver is asked once per account.
std::vector<TIN_SINGLE_ENTRUST> BuildVoteRecords(const TVoteRows& Rows, const std::vector<size_t>& Sent, int VoteType,
                                                 const TVoteSecurity& Security, int OperatorNo,
                                                 const std::function<bool(int FundId)>& DayOver);

struct TVoteConfirm {
    QString Heading;
    QString Columns;
    int Width = 0;
    QStringList Rows;
};
TVoteConfirm VoteConfirmation(const TVoteRows& Rows, const std::vector<size_t>& Sent,
                              const std::vector<TIN_SINGLE_ENTRUST>& Records, const TVoteSecurity& Security,
                              bool AccountsOnly);

struct TVoteResult {
    QStringList Succeeded;
    QStringList Failed;
    QString Heading;
    QString Columns;
    int Width = 0;
    int Kind = 2;
    QStringList Rows;  // the lines shown: failures first
};
// The reply's rows matched to the records by market, report code, combination and motion.
TVoteResult MatchVoteReply(TBiz2Unpacker& Reply, const TVoteRows& Rows, const std::vector<size_t>& Sent,
                           const std::vector<TIN_SINGLE_ENTRUST>& Records, const TVoteSecurity& Security, bool AccountMode1);

}  // namespace orders
