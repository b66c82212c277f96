/*
 * Lets one query choose a single active tfee row, then computes the fee from that row's ratios and
 * limits.
 */
#include "backoffice/core/feeschedule.h"

#include "backoffice/core/database.h"

#include <QVariant>

#include <algorithm>
#include <cmath>

double ScheduledFee(Database& db, const QString& feeType, qint64 fundId, const QString& market, const QString& stockType,
                    const QString& direction, const QString& interCode, double money, double face)
{
    // Blank or null columns, or fund -1, match anything; a security match outranks a fund match,
    // then direction, then the lowest l_fee_id.
    Statement s = db.prepare(
        QStringLiteral("select coalesce(en_fee_ratio, 0), coalesce(en_min_fee, 0), coalesce(en_max_fee, 0), "
                       "coalesce(en_face_value_ratio, 0) from tfee where c_status = '1' and c_fee_type = ?1 and "
                       "c_market_no = ?2 and c_stock_type = ?3 and coalesce(c_entrust_direction, '') in ('', ?4) and "
                       "coalesce(l_fund_id, -1) in (-1, ?5) and coalesce(vc_inter_code, '') in ('', ?6) "
                       "order by coalesce(vc_inter_code, '') <> '' desc, coalesce(l_fund_id, -1) <> -1 desc, "
                       "coalesce(c_entrust_direction, '') <> '' desc, l_fee_id limit 1"));
    s.bindAll({feeType, market, stockType, direction, fundId, interCode});
    if (!s.step())
        return 0;
    double fee = money * s.real(0);
    fee = std::max(fee, s.real(1));
    // Zero or null means no cap; applied last, the cap beats a larger minimum.
    if (s.real(2) > 0)
        fee = std::min(fee, s.real(2));
    // Added after the limits, so 10 capped to 5 plus a face part of 1 gives 6.
    fee += face * s.real(3);
    return std::round(fee * 100) / 100;
}
