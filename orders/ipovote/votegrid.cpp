/*
 * Builds the vote grid as a flat vector in tree order, where Layer gives a row's depth and its
 * children follow it until the next row of the same or a smaller Layer. VoteGridLayout picks the
 * shape, BuildEntryRows or BuildInstructionRows fills it, and the Edit functions and SetVoteRatio
 * change it within the limits set by HasInstruction. CheckVotes then collects the rows to send as
 * indexes in Sent, and BuildVoteRecords makes one record per index. VoteConfirmation and
 * MatchVoteReply pair Records[k] with Rows[Sent[k]], so the rows must not be rebuilt or reordered
 * between these steps.
 */
#include "orders/ipovote/votegrid.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace orders {

namespace {

constexpr int kMixed = 10;  // for and against under one parent: shown blank
const QString kSkipCode = QStringLiteral("000000");

// Empty items are kept so that an index in the result is the position in the list, which
// EntryMotions uses for InitialVotes. An empty list yields one empty item, not none.
QStringList ListItems(const QString& List)
{
    QStringList out;
    for (const QString& item : List.split(QLatin1Char(','), Qt::KeepEmptyParts))
        out << item.trimmed();
    return out;
}

int ItemCount(const QString& List)
{
    return List.trimmed().isEmpty() ? 0 : int(List.count(QLatin1Char(','))) + 1;
}

TVoteRow FromHolding(const TVoteEntUnitStock& h)
{
    TVoteRow r;
    r.FundId = h.FundId;
    r.UnitId = h.UnitId;
    r.CombiId = h.CombiId;
    r.FundName = h.FundName;
    r.UnitName = h.UnitName;
    r.Amount = h.Amount;
    r.Seat = h.Seat;
    r.HolderId = h.HolderId;
    return r;
}

void SetValue(TVoteRow& r, int Value)
{
    r.VoteAmount = Value;
    r.Opinion = QString::number(Value);
    r.VoteNum = Value;
}

// The last instruction line of this holding and motion: by account when the holdings are the
// accounts' sums (a summed holding has no unit of its own), else by unit.
const RVoteInstrItem* LineOf(const TArrayVoteInstrInte& Lines, const TVoteEntUnitStock& h, double Topic, bool ByAccount)
{
    // The scan does not stop at a hit, so a later line overrides an earlier one. The pointer aims
    // into Lines and is usable while that list is unchanged.
    const RVoteInstrItem* found = nullptr;
    for (const RVoteInstrItem& l : Lines)
        if ((ByAccount ? l.FundId == h.FundId : l.UnitId == h.UnitId) && FloatEqual(l.Topic, Topic))
            found = &l;
    return found;
}

// Without a line the row keeps the entered vote. With one, the line's value replaces it, and its
// instruction number makes HasInstruction lock the row.
void TakeLine(TVoteRow& r, const RVoteInstrItem* Line)
{
    if (!Line)
        return;
    SetValue(r, Line->Value);
    r.InstructionNo = Line->DailyInstructionNo;
    r.IndexModify = Line->IndexDailyModify;
}

// Runs last, once Topic, UnitId and Layer are final: motion 2, unit 15 on layer 3 gives "2|153".
void Keys(TVoteRows& Rows)
{
    for (TVoteRow& r : Rows)
        r.Key = MotionText(r.Topic) + QLatin1Char('|') + QString::number(r.UnitId) + QString::number(r.Layer);
}

// The children of Rows[Parent]: the rows after it down to the next row of its level or above.
template <typename Fn>
void ForChildren(TVoteRows& Rows, size_t Parent, int Layer, Fn fn)
{
    // Layer 0 means every descendant, not just the direct children; another value picks the rows
    // of that one level.
    for (size_t i = Parent + 1; i < Rows.size() && Rows[i].Layer > Rows[Parent].Layer; ++i)
        if (Layer == 0 || Rows[i].Layer == Layer)
            fn(Rows[i]);
}

// The parents' summary of their instruction-linked children.
void Summarise(TVoteRows& Rows, const TVoteGridLayout& Layout)
{
    // With two levels the level 1 rows get the fold of their leaves; with three, the level 2 rows
    // do. Leaves voting 1 and 2, one of them linked, leave the parent with VoteAmount 10, Opinion
    // "10" and InstructionNo 1.
    const int below = Layout.Levels == 2 ? 1 : 2;  // the parents whose leaves are folded
    for (size_t i = 0; i < Rows.size(); ++i) {
        if (Rows[i].Layer != below)
            continue;
        std::vector<int> values;
        int linked = 0;
        ForChildren(Rows, i, Layout.LeafLevel, [&](const TVoteRow& c) {
            values.push_back(c.VoteAmount);
            linked += c.InstructionNo > 0 ? 1 : 0;
        });
        if (!values.empty()) {
            Rows[i].VoteAmount = FoldVoteValues(values);
            Rows[i].Opinion = QString::number(Rows[i].VoteAmount);
        }
        // On a parent, InstructionNo is a count of linked leaves, not an instruction's number. A
        // count above 0 makes HasInstruction true, so such a parent is locked like the leaf.
        Rows[i].InstructionNo = linked;
    }
    if (Layout.Levels != 3)
        return;
    // This pass reads the counts the first one left on level 2, so it must come second. The top
    // row gets the number of accounts with a linked unit.
    for (size_t i = 0; i < Rows.size(); ++i) {
        if (Rows[i].Layer != 1)
            continue;
        int accounts = 0;
        ForChildren(Rows, i, 2, [&](const TVoteRow& c) { accounts += c.InstructionNo > 0 ? 1 : 0; });
        Rows[i].InstructionNo = accounts;
    }
}

bool HasInstruction(const TVoteRow& r)
{
    return FloatGreater(r.InstructionNo, 0);
}

}  // namespace

// Votes 1 and 2 serve as the bits 1 and 2, so an account that has both on one motion reaches 3.
// Account 7 voting 1 and account 8 voting 2 on the same motion have separate keys and give false.
bool MixesForAndAgainst(const TArrayVoteInstrInte& Lines)
{
    QHash<QString, int> seen;  // account|motion -> the opinions met, as bits
    for (const RVoteInstrItem& l : Lines) {
        // Abstain is 3, which would set both bits by itself, so it has to be skipped.
        if (l.Value != 1 && l.Value != 2)
            continue;
        int& bits = seen[QString::number(l.FundId) + QLatin1Char('|') + MotionText(l.Topic)];
        bits |= l.Value;
        if (bits == 3)
            return true;
    }
    return false;
}

bool VoteAccountsOnly(int AccountMode, int InstructionMode)
{
    return AccountMode == 1 || InstructionMode != 1;
}

// Cumulative votes, type 2, put the account on top and the motions at the leaves; other types
// start with the motion. For those, FromInstruction ignores InstructionMode: with AccountMode 2
// and InstructionMode 0 an entry grid has two levels and an instruction grid three. In each layout
// LeafLevel equals Levels.
TVoteGridLayout VoteGridLayout(int VoteType, int AccountMode, int InstructionMode, bool FromInstruction)
{
    if (VoteType == 2) {
        if (AccountMode == 1)
            return {QStringLiteral("账户/议案"), 2, 2, false};
        return {QStringLiteral("账户/单元/议案"), 3, 3, false};
    }
    const bool two = FromInstruction ? AccountMode == 1 : VoteAccountsOnly(AccountMode, InstructionMode);
    if (two)
        return {QStringLiteral("议案/账户"), 2, 2, true};
    return {QStringLiteral("议案/账户/单元"), 3, 3, true};
}

QString MotionText(double Topic)
{
    // The fixed four decimals guarantee a point, so the pattern cannot eat an integer's own zeros:
    // "10.0000" becomes "10", "1.0100" becomes "1.01" and "0.0000" becomes "0".
    static const QRegularExpression trailing(QStringLiteral("\\.?0+$"));
    return QString::number(Topic, 'f', 4).remove(trailing);
}

std::vector<double> MotionNumbers(const QString& List)
{
    std::vector<double> out;
    for (const QString& item : ListItems(List))
        if (!item.isEmpty())
            out.push_back(StrToFloatNoComma(item));
    return out;
}

// Compares counts, not contents. With MotionCount 5, the lists "1,2,3", "4" and "5" pass as 3 + 1
// + 1; a cumulative input needs that many motions and that many initial votes. BuildEntryRows
// returns no rows when this is false.
bool VoteInputConsistent(const TVoteEntGridInput& Input)
{
    if (Input.MotionCount <= 0)
        return false;
    if (Input.VoteType == 2)
        return ItemCount(Input.CumulativeMotions) == Input.MotionCount && ItemCount(Input.InitialVotes) == Input.MotionCount;
    return ItemCount(Input.ForMotions) + ItemCount(Input.AgainstMotions) + ItemCount(Input.AbstainMotions) ==
           Input.MotionCount;
}

// A cumulative motion takes the initial vote at its index, or 0 when there is none or it is not an
// integer. Otherwise the list a motion stands in decides its value: for 1, against 2, abstain 3.
// For "1,3" and against "2" give (1,1), (3,1), (2,2), so the order is by list, not by number.
std::vector<TVoteEntTopicInfo> EntryMotions(const TVoteEntGridInput& Input)
{
    std::vector<TVoteEntTopicInfo> out;
    if (Input.VoteType == 2) {
        const std::vector<double> motions = MotionNumbers(Input.CumulativeMotions);
        const QStringList votes = ListItems(Input.InitialVotes);
        for (size_t i = 0; i < motions.size(); ++i)
            out.push_back({motions[i], i < size_t(votes.size()) ? votes[qsizetype(i)].toInt() : 0});
        return out;
    }
    const QString* lists[] = {&Input.ForMotions, &Input.AgainstMotions, &Input.AbstainMotions};
    for (int k = 0; k < 3; ++k)
        for (double m : MotionNumbers(*lists[k]))
            out.push_back({m, k + 1});
    return out;
}

std::vector<double> InstructionMotions(const TArrayVoteInstrInte& Lines)
{
    std::vector<double> out;
    for (const RVoteInstrItem& l : Lines) {
        bool seen = false;
        for (double m : out)
            seen = seen || FloatEqual(m, l.Topic);
        if (!seen)
            out.push_back(l.Topic);
    }
    return out;
}

// Only neighbouring rows of one account are merged, so Rows must come grouped by FundId. Amounts
// 100 and 200 of account 5 become one holding of 300.
std::vector<TVoteEntUnitStock> VoteHoldings(const std::vector<TVoteEntUnitStock>& Rows, bool PerAccount)
{
    if (!PerAccount)
        return Rows;
    std::vector<TVoteEntUnitStock> out;
    for (const TVoteEntUnitStock& r : Rows) {
        if (!out.empty() && out.back().FundId == r.FundId) {
            // The sum is taken before the row is overwritten. Unit, seat, holder and the rest then
            // come from the account's last row.
            const double sum = out.back().Amount + r.Amount;
            out.back() = r;
            out.back().Amount = sum;
        } else {
            out.push_back(r);
        }
    }
    return out;
}

// Folds from the last value to the first. Votes 1 and 2 add up to 3 and become kMixed; an abstain
// beside a 1 gives way, as 3 + 1 - 3 = 1; equal values change nothing. So {3, 1, 2} starts at 2,
// turns into 10 at the 1 and stays there at the 3, since 10 + 3 - 3 = 10. No values give 0.
int FoldVoteValues(const std::vector<int>& Values)
{
    if (Values.empty())
        return 0;
    int c = Values.back();
    for (size_t i = Values.size() - 1; i-- > 0;) {
        const int v = Values[i];
        if (v == c)
            continue;
        if (c + v == 3)
            c = kMixed;
        else if (c + v > 3)
            c = c + v - 3;
    }
    return c;
}

// Holdings must be grouped by FundId, because on three levels an account row opens whenever the
// fund differs from the holding before. One account with two units and two motions then gives the
// layers 1, 2, 3, 3, 1, 2, 3, 3 with motions on top, and 1, 2, 3, 3, 2, 3, 3 with accounts on top.
TVoteRows BuildEntryRows(const TVoteEntGridInput& Input, const TArrayVoteInstrInte& Lines,
                         const std::vector<TVoteEntUnitStock>& Holdings, const TVoteGridLayout& Layout, bool PerAccount)
{
    TVoteRows rows;
    if (!VoteInputConsistent(Input))
        return rows;
    const std::vector<TVoteEntTopicInfo> motions = EntryMotions(Input);
    // Summed holdings are one per account: they meet the lines by account.
    const bool byAccount = PerAccount;
    bool linked = false;
    rows.reserve(motions.size() * (Holdings.size() + 2));
    if (Layout.MotionFirst) {
        for (const TVoteEntTopicInfo& m : motions) {
            TVoteRow top;
            top.Topic = m.Topic;
            top.Layer = 1;
            rows.push_back(top);
            for (size_t h = 0; h < Holdings.size(); ++h) {
                if (Layout.Levels == 3 && (h == 0 || Holdings[h].FundId != Holdings[h - 1].FundId)) {
                    TVoteRow a = FromHolding(Holdings[h]);
                    a.Topic = m.Topic;
                    a.Layer = 2;
                    a.UnitId = 0;
                    a.UnitName.clear();
                    a.Amount = 0;
                    for (size_t k = h; k < Holdings.size() && Holdings[k].FundId == Holdings[h].FundId; ++k)
                        a.Amount += Holdings[k].Amount;
                    rows.push_back(a);
                }
                TVoteRow r = FromHolding(Holdings[h]);
                r.Topic = m.Topic;
                r.Layer = Layout.LeafLevel;
                SetValue(r, m.Value);
                // This leaf votes by opinion, so its count starts at 0. TakeLine has to come
                // after, since a matching line puts its own value into all three vote fields.
                r.VoteNum = 0;
                const RVoteInstrItem* line = LineOf(Lines, Holdings[h], m.Topic, byAccount);
                TakeLine(r, line);
                linked = linked || line;
                rows.push_back(r);
            }
        }
        if (linked)
            Summarise(rows, Layout);
    } else {
        for (size_t h = 0; h < Holdings.size(); ++h) {
            // With two levels each holding gets its own account row and keeps its amount; with
            // three, the run of one fund shares a row holding the sum.
            if (Layout.Levels == 2 || h == 0 || Holdings[h].FundId != Holdings[h - 1].FundId) {
                TVoteRow a = FromHolding(Holdings[h]);
                a.Layer = 1;
                if (Layout.Levels == 3) {
                    a.UnitId = 0;
                    a.UnitName.clear();
                    a.Amount = 0;
                    for (size_t k = h; k < Holdings.size() && Holdings[k].FundId == Holdings[h].FundId; ++k)
                        a.Amount += Holdings[k].Amount;
                }
                rows.push_back(a);
            }
            if (Layout.Levels == 3) {
                TVoteRow u = FromHolding(Holdings[h]);
                u.Layer = 2;
                rows.push_back(u);
            }
            for (const TVoteEntTopicInfo& m : motions) {
                TVoteRow r = FromHolding(Holdings[h]);
                r.Topic = m.Topic;
                r.Layer = Layout.LeafLevel;
                r.VoteNum = m.Value;
                r.VoteAmount = m.Value;
                TakeLine(r, LineOf(Lines, Holdings[h], m.Topic, byAccount));
                rows.push_back(r);
            }
        }
        SumVoteCounts(rows, Layout);
    }
    Keys(rows);
    return rows;
}

// Builds the grid from the lines alone, so amounts, seats and holders stay at their defaults.
// Lines may come in any order: each level is gathered by searching the list and shown in the order
// its members first occur.
TVoteRows BuildInstructionRows(const RVoteInstrPushData& Data, const TVoteGridLayout& Layout)
{
    TVoteRows rows;
    auto lineRow = [&](const RVoteInstrItem& l, int Layer) {
        TVoteRow r;
        r.Topic = l.Topic;
        r.FundId = l.FundId;
        r.UnitId = l.UnitId;
        r.CombiId = l.CombiId;
        r.FundName = l.FundName;
        r.UnitName = l.UnitName;
        SetValue(r, l.Value);
        r.InstructionNo = l.DailyInstructionNo;
        r.IndexModify = l.IndexDailyModify;
        r.Layer = Layer;
        return r;
    };
    auto accountRow = [&](const RVoteInstrItem& l, int Layer, double Topic) {
        TVoteRow a;
        a.Topic = Topic;
        a.FundId = l.FundId;
        a.FundName = l.FundName;
        a.Layer = Layer;
        return a;
    };
    // The accounts of some lines in the order they first occur.
    auto accounts = [](const std::vector<const RVoteInstrItem*>& Lines) {
        std::vector<int> out;
        for (const RVoteInstrItem* l : Lines)
            if (std::find(out.begin(), out.end(), l->FundId) == out.end())
                out.push_back(l->FundId);
        return out;
    };
    if (Layout.MotionFirst) {
        for (double m : InstructionMotions(Data.Lines)) {
            TVoteRow top;
            top.Topic = m;
            top.Layer = 1;
            rows.push_back(top);
            std::vector<const RVoteInstrItem*> of;
            for (const RVoteInstrItem& l : Data.Lines)
                if (FloatEqual(l.Topic, m))
                    of.push_back(&l);
            if (Layout.Levels == 2) {
                for (const RVoteInstrItem* l : of)
                    rows.push_back(lineRow(*l, 2));
                continue;
            }
            for (int fund : accounts(of)) {
                // fund came out of this same list, so the search finds a line and never yields
                // end().
                const RVoteInstrItem* first = *std::find_if(of.begin(), of.end(),
                                                            [&](auto* l) { return l->FundId == fund; });
                rows.push_back(accountRow(*first, 2, m));
                for (const RVoteInstrItem* l : of)
                    if (l->FundId == fund)
                        rows.push_back(lineRow(*l, 3));
            }
        }
    } else {
        // A cumulative instruction: account (> unit) > motion, as the cumulative entry lays it out.
        std::vector<const RVoteInstrItem*> all;
        for (const RVoteInstrItem& l : Data.Lines)
            all.push_back(&l);
        for (int fund : accounts(all)) {
            const RVoteInstrItem* first = *std::find_if(all.begin(), all.end(), [&](auto* l) { return l->FundId == fund; });
            rows.push_back(accountRow(*first, 1, 0));
            std::vector<int> units;
            for (const RVoteInstrItem* l : all)
                if (l->FundId == fund && std::find(units.begin(), units.end(), l->UnitId) == units.end())
                    units.push_back(l->UnitId);
            // Even without unit rows this loop keeps the leaves of one unit together under the
            // account.
            for (int unit : units) {
                if (Layout.Levels == 3) {
                    const RVoteInstrItem* u = *std::find_if(all.begin(), all.end(),
                                                            [&](auto* l) { return l->FundId == fund && l->UnitId == unit; });
                    TVoteRow ur = accountRow(*u, 2, 0);
                    ur.UnitId = u->UnitId;
                    ur.UnitName = u->UnitName;
                    ur.CombiId = u->CombiId;
                    rows.push_back(ur);
                }
                for (const RVoteInstrItem* l : all)
                    if (l->FundId == fund && l->UnitId == unit)
                        rows.push_back(lineRow(*l, Layout.LeafLevel));
            }
        }
        SumVoteCounts(rows, Layout);
    }
    Keys(rows);
    return rows;
}

// One pass with a stack of the open ancestors. Leaves of 10 and 20 under one unit and 5 under the
// next give units of 30 and 5 and an account of 35. Parents are zeroed when met, before their
// leaves, so the function can run again after each edit without doubling.
void SumVoteCounts(TVoteRows& Rows, const TVoteGridLayout& Layout)
{
    std::vector<size_t> parents;
    for (size_t i = 0; i < Rows.size(); ++i) {
        while (!parents.empty() && Rows[parents.back()].Layer >= Rows[i].Layer)
            parents.pop_back();
        if (Rows[i].Layer == Layout.LeafLevel) {
            for (size_t p : parents)
                Rows[p].VoteNum += Rows[i].VoteNum;
        } else {
            Rows[i].VoteNum = 0;
            parents.push_back(i);
        }
    }
}

// A ratio of 3 on an amount of 1000 gives 3000 votes. Leaves tied to an instruction keep their
// count but still enter the totals, and a ratio of 0 or less changes nothing.
void SetVoteRatio(TVoteRows& Rows, const TVoteGridLayout& Layout, int Ratio)
{
    if (Ratio <= 0)
        return;
    for (TVoteRow& r : Rows)
        if (r.Layer == Layout.LeafLevel && !HasInstruction(r)) {
            r.VoteNum = double(Ratio) * r.Amount;
            // Converting a double beyond the int range is undefined, so VoteAmount is capped while
            // VoteNum keeps the full value.
            r.VoteAmount = int(std::min(r.VoteNum, 2147483647.0));
        }
    SumVoteCounts(Rows, Layout);
}

// Takes the code, the name, or both joined by "|". Text that matches none becomes 1, a vote for.
QString OpinionCode(const QString& Text)
{
    const QString t = Text.trimmed();
    for (int code = 1; code <= 3; ++code)
        if (t == QString::number(code) || t == GetVoteTypeName(code) ||
            t == QString::number(code) + QLatin1Char('|') + GetVoteTypeName(code))
            return QString::number(code);
    return QStringLiteral("1");
}

// A linked row can be checked but not unchecked; false means nothing was changed. Unchecking an
// unlinked parent skips the linked rows below it.
bool EditChecked(TVoteRows& Rows, size_t Row, bool On)
{
    if (Row >= Rows.size())
        return false;
    if (HasInstruction(Rows[Row]) && !On)
        return false;
    Rows[Row].Checked = On;
    ForChildren(Rows, Row, 0, [&](TVoteRow& c) {
        if (!HasInstruction(c) || On)
            c.Checked = On;
    });
    return true;
}

// Writes Opinion and leaves VoteAmount as it was; BuildVoteRecords reads Opinion for votes other
// than type 2. A locked parent refuses the edit for its branch, though its unlinked children can
// still be edited one by one.
bool EditOpinion(TVoteRows& Rows, size_t Row, const QString& Text)
{
    if (Row >= Rows.size() || HasInstruction(Rows[Row]))
        return false;
    const QString code = OpinionCode(Text);
    Rows[Row].Opinion = code;
    ForChildren(Rows, Row, 0, [&](TVoteRow& c) {
        if (!HasInstruction(c))
            c.Opinion = code;
    });
    return true;
}

// Works on unlocked leaves only. A negative count is stored as 0 and returns false with a message,
// so the rows can have changed even then. 12.7 is stored as 12.
bool EditVoteCount(TVoteRows& Rows, const TVoteGridLayout& Layout, size_t Row, double Count, QString& Message)
{
    Message.clear();
    if (Row >= Rows.size() || HasInstruction(Rows[Row]) || Rows[Row].Layer != Layout.LeafLevel)
        return false;
    if (Count < 0) {
        Message = QStringLiteral("投票数量不能小于0！");
        Count = 0;
    }
    Rows[Row].VoteNum = std::floor(Count);
    SumVoteCounts(Rows, Layout);
    return Message.isEmpty();
}

// Returns an empty text when the votes can go out, and otherwise a message with Sent empty. The
// test for a zero vote covers each row, unchecked leaves and parents included.
QString CheckVotes(const TVoteRows& Rows, int VoteType, const TVoteGridLayout& Layout, std::vector<size_t>& Sent)
{
    Sent.clear();
    const QString none = QStringLiteral("没有投票委托可以下达.");
    if (Rows.empty())
        return none;
    for (size_t i = 0; i < Rows.size(); ++i) {
        const TVoteRow& r = Rows[i];
        if (r.Layer == Layout.LeafLevel && r.Checked)
            Sent.push_back(i);
        const bool zero = VoteType == 2 ? FloatEqual(r.VoteNum, 0) : r.Opinion.trimmed() == u"0";
        if (zero) {
            Sent.clear();
            return VoteType == 2 ? QStringLiteral("投票票数不能为0.") : QStringLiteral("请选择表决意见.");
        }
    }
    if (Sent.empty())
        return none;
    if (VoteType == 1 && Layout.Levels == 3) {
        // Units of one account must agree on a motion. The first opinion met is the reference, and
        // unchecked leaves count too: one unit for and another against on motion 1 is refused.
        QHash<QString, QString> opinions;  // motion|fund -> opinion
        for (const TVoteRow& r : Rows) {
            if (r.Layer != Layout.LeafLevel || FloatEqual(r.Topic, 0) || r.FundId == 0 || r.UnitId == 0)
                continue;
            const QString key = MotionText(r.Topic) + QLatin1Char('|') + QString::number(r.FundId);
            const auto at = opinions.constFind(key);
            if (at != opinions.constEnd() && at.value() != r.Opinion.trimmed()) {
                Sent.clear();
                return QStringLiteral("同一账户下单元不能对同一议案[") + MotionText(r.Topic) +
                       QStringLiteral("]投表决意见不同的票.");
            }
            opinions.insert(key, r.Opinion.trimmed());
        }
    }
    return QString();
}

// Record k belongs to Sent[k]. The motion number travels in en_entrust_price, and l_entrust_amount
// holds the vote count for type 2 or the opinion code otherwise.
std::vector<TIN_SINGLE_ENTRUST> BuildVoteRecords(const TVoteRows& Rows, const std::vector<size_t>& Sent, int VoteType,
                                                 const TVoteSecurity& Security, int OperatorNo,
                                                 const std::function<bool(int FundId)>& DayOver)
{
    std::vector<TIN_SINGLE_ENTRUST> out;
    out.reserve(Sent.size());
    QHash<int, bool> nextDay;
    for (size_t i : Sent) {
        const TVoteRow& r = Rows[i];
        TIN_SINGLE_ENTRUST& e = out.emplace_back();
        e.l_operator_no = OperatorNo;
        e.l_fund_id = r.FundId;
        e.l_asset_id = r.UnitId;
        e.l_basecombi_id = r.CombiId;
        e.c_vote_type = VoteType == 2 ? QStringLiteral("2") : QStringLiteral("1");
        e.c_market_no = Security.Market;
        e.vc_report_code = Security.ReportCode;
        e.vc_report_seat = r.Seat;
        e.vc_stockholder_id = r.HolderId;
        e.c_launch_flag = QStringLiteral("8");
        e.c_entrust_direction = QStringLiteral("O");
        e.en_entrust_price = r.Topic;
        e.l_entrust_amount = VoteType == 2 ? int(std::min(r.VoteNum, 2147483647.0)) : r.Opinion.trimmed().toInt();
        e.c_price_type = QStringLiteral("0");
        for (QString* one : {&e.c_invest_type, &e.c_fair_flag, &e.c_busin_class, &e.c_last_record, &e.c_dma})
            *one = QStringLiteral("1");
        e.c_append_entrust = QStringLiteral("0");
        e.vc_confirm_no = QStringLiteral("0");
        e.judgerisk = e.judgeinstrustion = e.judgestockholder = e.judgeamountprice = e.iOverInstProcess = 1;
        e.en_balance = 0;
        // DayOver is asked once per account and its answer kept; an empty function counts as no.
        auto day = nextDay.constFind(r.FundId);
        if (day == nextDay.constEnd())
            day = nextDay.insert(r.FundId, DayOver ? DayOver(r.FundId) : false);
        e.c_nextday_trade = day.value() ? QStringLiteral("1") : QStringLiteral("0");
        e.l_daily_instruction_no = r.InstructionNo;
        e.l_index_daily_modify = r.IndexModify;
        e.vc_valid_type = QStringLiteral("DAY");  // price type "0" on the exchanges
    }
    return out;
}

// The cells of a row must follow the order and number of Columns, so the unit is added exactly
// when its column is.
TVoteConfirm VoteConfirmation(const TVoteRows& Rows, const std::vector<size_t>& Sent,
                              const std::vector<TIN_SINGLE_ENTRUST>& Records, const TVoteSecurity& Security,
                              bool AccountsOnly)
{
    TVoteConfirm c;
    c.Heading = QStringLiteral("对") + Security.Name + QLatin1Char('[') + Security.ReportCode + QStringLiteral("] 共投") +
                QString::number(Records.size()) + QStringLiteral("票。");
    c.Columns = AccountsOnly ? QStringLiteral("投票议案|100|2^投票结果|100|1^账户|100|1")
                             : QStringLiteral("投票议案|80|2^投票结果|80|1^账户|80|1^单元|80|1");
    c.Width = AccountsOnly ? 305 : 335;
    for (size_t k = 0; k < Records.size() && k < Sent.size(); ++k) {
        const TVoteRow& r = Rows[Sent[k]];
        QStringList cells{MotionText(Records[k].en_entrust_price), GetVoteTypeName(Records[k].l_entrust_amount), r.FundName};
        if (!AccountsOnly)
            cells << r.UnitName;
        c.Rows << cells.join(QLatin1Char('|'));
    }
    return c;
}

namespace {

// Both sides of the match build their key here. Trimming evens out padded fields, and MotionText
// makes 2 and 2.00001 the same motion.
QString ReplyKey(const QString& Market, const QString& Code, int Combi, double Motion)
{
    return Market.trimmed() + QLatin1Char('|') + Code.trimmed() + QLatin1Char('|') + QString::number(Combi) +
           QLatin1Char('|') + MotionText(Motion);
}

}  // namespace

// Finds the record of a reply row by its key, not its position. If two records share a key, the
// later one supplies the names. A row with no match still counts as a success or failure, with its
// motion, result, account and unit cells blank.
TVoteResult MatchVoteReply(TBiz2Unpacker& Reply, const TVoteRows& Rows, const std::vector<size_t>& Sent,
                           const std::vector<TIN_SINGLE_ENTRUST>& Records, const TVoteSecurity& Security, bool AccountMode1)
{
    TVoteResult res;
    QHash<QString, size_t> byKey;
    byKey.reserve(qsizetype(Records.size()));
    for (size_t k = 0; k < Records.size(); ++k)
        byKey.insert(ReplyKey(Records[k].c_market_no, Records[k].vc_report_code, Records[k].l_basecombi_id,
                              Records[k].en_entrust_price),
                     k);
    for (Reply.First(); !Reply.IsEOF(); Reply.Next()) {
        TOUT_SINGLE_ENTRUST row;
        ReadRowToObject(&Reply, &row);
        if (row.vc_report_code.trimmed() == kSkipCode || row.vc_report_code.trimmed().isEmpty())
            continue;  // "000000" is no entrust; an empty code is the reply's head row
        const auto at = byKey.constFind(
            ReplyKey(row.c_market_no, row.vc_report_code, row.l_basecombi_id, row.en_entrust_price));
        QString motion, opinion, account, unit;
        if (at != byKey.constEnd()) {
            const TIN_SINGLE_ENTRUST& e = Records[at.value()];
            motion = MotionText(e.en_entrust_price);
            opinion = GetVoteTypeName(e.l_entrust_amount);
            if (at.value() < Sent.size()) {
                account = Rows[Sent[at.value()]].FundName;
                unit = Rows[Sent[at.value()]].UnitName;
            }
        }
        const QString head = row.vc_report_code.trimmed() + QLatin1Char('|') + Security.Name + QLatin1Char('|') + motion +
                             QLatin1Char('|') + opinion + QLatin1Char('|') + account + QLatin1Char('|') + unit +
                             QLatin1Char('|');
        // Both forms have nine cells: a failure leaves the serial and batch cells empty and puts
        // the error text last.
        if (row.ErrCode == 0)
            res.Succeeded << head + QString::number(row.l_entrust_serial_no) + QLatin1Char('|') +
                                 QString::number(row.l_batch_serial_no) + QStringLiteral("|下达成功");
        else
            res.Failed << head + QStringLiteral("||") + row.ErrMsg + QLatin1Char('[') + QString::number(row.ErrCode) +
                              QLatin1Char(']');
    }
    const int s = int(res.Succeeded.size()), f = int(res.Failed.size());
    // In account mode 1 the unit column stays, with width 0, so the cells still line up with the
    // columns.
    const int w = AccountMode1 ? 0 : 70;
    const QString unitColumn = QStringLiteral("单元|") + QString::number(w) + QStringLiteral("|1^");
    if (s + f == 0)
        return res;
    // A full success gives the message column width 0, a full failure the two number columns; a
    // mixed result shows them all and lists the failures first.
    if (f == 0) {
        res.Heading = QStringLiteral("投票下达成功，共%1笔下达成功。").arg(s);
        res.Columns = QStringLiteral("证券代码|70|1^证券名称|70|1^议案编号|60|2^投票结果|60|1^账户|70|1^") + unitColumn +
                      QStringLiteral("委托序号|75|2^委托批号|75|2^提示信息|0|1");
        res.Width = 490 + w;
        res.Kind = 2;
        res.Rows = res.Succeeded;
    } else if (s == 0) {
        res.Heading = QStringLiteral("投票下达失败，共%1笔下达失败。").arg(f);
        res.Columns = QStringLiteral("证券代码|70|1^证券名称|70|1^议案编号|60|1^投票结果|60|1^账户|70|1^") + unitColumn +
                      QStringLiteral("委托序号|0|2^委托批号|0|2^提示信息|200|1");
        res.Width = 540 + w;
        res.Kind = 3;
        res.Rows = res.Failed;
    } else {
        res.Heading = QStringLiteral("投票下达部分失败，共%1笔下达成功, %2笔下达失败。").arg(s).arg(f);
        res.Columns = QStringLiteral("证券代码|70|1^证券名称|70|1^议案编号|60|1^投票结果|60|1^账户|70|1^") + unitColumn +
                      QStringLiteral("委托序号|75|2^委托批号|75|1|2^提示信息|200|1");
        res.Width = 690 + w;
        res.Kind = 3;
        res.Rows = res.Failed + res.Succeeded;
    }
    return res;
}

}  // namespace orders
