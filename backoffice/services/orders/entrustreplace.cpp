/*
 * Publishes the accepted replacements as one packed push per operator under that operator's
 * filter, and skips rows with a nonzero errCode in both passes.
 */
#include "backoffice/services/orders/entrustreplace.h"

#include "backoffice/core/backoffice.h"

#include <algorithm>

namespace orderbook {

void PublishReplacements(BackOffice& office, const std::vector<ReplacedEntrust>& done)
{
    // Distinct operators in first-seen order: accepted rows of operators 7, 9, 7 give two pushes,
    // the first with two rows.
    std::vector<qint64> operators;
    for (const ReplacedEntrust& d : done)
        if (d.errCode == 0 && std::find(operators.begin(), operators.end(), d.push.l_operator_no) == operators.end())
            operators.push_back(d.push.l_operator_no);
    for (qint64 op : operators) {
        TBiz2Packer push;
        push.BeginPack();
        TObjectRowPacker rows(&push, pushes::TPUSH_ENTMODIFY(), 4);
        for (const ReplacedEntrust& d : done)
            if (d.errCode == 0 && d.push.l_operator_no == op)
                rows.Put(d.push);
        office.publish(QString(pushes::kEntrustModify), pushes::OperatorFilter(op), servicekit::Bytes(push));
    }
}

}  // namespace orderbook
