#pragma once
// How the vote windows show a vote value.

#include "framework/data/common/syspublic.h"
#include "orders/services/entrust/entrustsupport.h"

namespace orders {

// A vote value as a grid shows it: the opinion's name, a count of votes as the desk shows any
// count ("30,000").
inline QString VoteValueText(int Kind)
{
    return Kind >= 1 && Kind <= 3 ? GetVoteTypeName(Kind) : FormatFloatMask(Kind, u"#,##0");
}

}  // namespace orders
